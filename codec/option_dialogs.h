// The option dialogs of a compression job and the table editors they open. The compression dialogs write their
// options (options.h) and SaveName only when they end with OK; the editors write Lun, Chr or Sptrm on their own OK.
#pragma once

#include <string>

#include "windows.h"

// Modal, owned by the document window whose picture is compressed (hwndActive). 1 on OK (SaveName and the options
// taken), 0 on Cancel or when the dialog cannot be shown. Each sets JIfo.CmprMthd to its process when it opens.
WORD Dlg_Sequential(HWND owner);
WORD Dlg_Progressive(HWND owner);
WORD Dlg_DPCM(HWND owner);

// The editors of the user quantisation tables (Lun, Chr) and of the band table (Sptrm).
void Dlg_Quant(HWND owner);
void Dlg_Spectral(HWND owner);

// The JIF name proposed for a document titled `title` ("/pics/holiday.tif [1:1]" gives "holiday.jif"); empty
// when the title names no file.
std::string proposed_jif_name(const char* title);
