// The Monitor Gamma dialog (10503): a gamma between 0.01 and 7.99, typed with two decimals.
#pragma once

#include <string>

#include "windows.h"

// The request of the Monitor Gamma dialog.
struct tagPREFERENCESTRUCT {
  float ftGamma;  // set by the dialog: the chosen gamma
};

// The gamma the dialog shows; 1.4 at start, changed only by OK. For the life of the program.
extern float Pref_ftGamma;

// Shows dialog 10503 owned by hwnd: 1 with ftGamma filled, 0 on Cancel or when the dialog cannot be made.
int Dlg_Preference(HWND hwnd, tagPREFERENCESTRUCT* lpPreference);

// The value with exactly two decimals and at least one digit before the point: 1.4 → "1.40", 0.05 → "0.05".
std::string Float2Ascii(float value);
// 1 when the text holds only digits and points, else 0.
int Check_Floating(LPCSTR text);

extern "C" BOOL CALLBACK PreferenceDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
