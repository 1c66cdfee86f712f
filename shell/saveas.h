// The Save Image File dialog (10502): a name, a format the picture's image type can be saved in, and one of that
// format's compressions, returned as a file type word.
#pragma once

#include "windows.h"

// The request of the Save dialog. filename is the caller's buffer of kFilePathSize bytes (file_formats.h).
struct tagSAVEASSTRUCT {
  WORD imagetype;  // set by the caller: 0..11, the image types of strings 10210-10221
  WORD filetype;   // set by the dialog: the file type word (format in the low byte, compression in the high)
  LPSTR filename;  // receives the full path
};

// The format index last saved with, and the compression index chosen in the Save dialog. For the life of the
// program; bCompress follows the compression list while the dialog is open.
extern BYTE bSaveAsFileFormat;
extern BYTE bCompress;

// Shows dialog 10502 for the document window hwnd (its owner): 1 with filetype and filename filled, 0 on Cancel
// or when the dialog cannot be made.
int Dlg_SaveAs(HWND hwnd, tagSAVEASSTRUCT* lpSaveas);

// How many formats, from index 0, a picture of the image type may be saved in: indexed and black-and-white
// pictures all five, gray ones TIFF and TARGA, true colour all but GIF.
int offered_format_count(WORD imagetype);
// How many compressions the list offers for a format and image type: CCITT only for black and white.
int compression_count(int format, WORD imagetype);
// The format proposed for a document named `name`: the one whose pattern its extension matches, when the image
// type may be saved in it; otherwise TIFF (0).
BYTE SetSaveFormat(LPCSTR name, WORD imagetype);
// The file type word of bSaveAsFileFormat and bCompress.
WORD Return_SaveAs();

extern "C" BOOL CALLBACK SaveAsDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
