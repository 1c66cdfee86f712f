// The Open Image File dialog (10500): browsing for a picture file of a chosen format, and the file information
// of a file before it is opened.
#pragma once

#include "windows.h"

// The request of the Open dialog. filename is the caller's buffer of kFilePathSize bytes (file_formats.h).
struct tagOPENSTRUCT {
  WORD format;     // set by the dialog: the file type code of the chosen format (4 TIFF ... 6 JIF)
  LPSTR filename;  // receives the full path
};

// The format index last used to open a file; the dialog starts with it. For the life of the program.
extern BYTE bOpenFileFormat;

// Shows dialog 10500 owned by hwnd: 1 when a file was chosen (format and filename filled), 0 on Cancel or when
// the dialog cannot be made.
int Dlg_Open_File(HWND hwnd, tagOPENSTRUCT* lpOpen);

extern "C" BOOL CALLBACK FileOpenDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
