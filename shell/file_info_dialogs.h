// The two Current File Information dialogs that Open shows: 10501 for the files of the FORMAT library, from a
// described file record, and 10507 for JIF files, from their headers.
#pragma once

#include <string>

#include "format.h"
#include "windows.h"

// Shows dialog 10501 for a record that GET_FILEINFO filled; frees its bmpinfo and dibdata afterwards.
void Dlg_FileInfo(HWND hwnd, FILEINFO info);
// Reads the headers of a JIF file and shows dialog 10507 for it. A file that cannot be read shows the reader's
// message instead, and no memory for the code buffer message 10009.
void Dlg_JPEGFileInfo(HWND hwnd, LPCSTR lpFilename);

// The compression ratio as dialog 10507 shows it: whole part and thousandths, each "%2ld", so 12.005 reads "12. 5".
std::string jif_ratio_text(DWORD OrgSiz, DWORD CmprdSiz);

extern "C" BOOL CALLBACK FileInfoDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
extern "C" BOOL CALLBACK Info2DlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
