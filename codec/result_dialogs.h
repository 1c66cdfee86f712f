// The dialogs around a finished or running compression and the image information dialog. Each centres itself and
// only reads state: the job record, the code buffer's counts and the document's image.
#pragma once

#include <string>

#include "windows.h"

// After a compression, owned by the document window that was compressed: sizes, ratio and seconds (cT). Returns
// 1 (OK) or 446 (View, never for a lossless job).
int Dlg_Result(HWND owner);
// After band `band` of a progressive job: the bytes written so far. Returns 1 (go on), 446 (view) or 2 (finish;
// also Esc).
int Dlg_Step(HWND owner, int band);
// Describes the image of a document window, which also owns the dialog. Returns 1.
int Dlg_Image_Info(HWND document);

// The ratio of `original` to `compressed` as the dialogs show it: whole part at least two wide, a point and two
// decimals ("20.05", " 3.33"); empty for a compressed size of 0.
std::string compression_ratio_text(DWORD original, DWORD compressed);
