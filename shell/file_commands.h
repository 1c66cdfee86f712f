// The File commands: Open, the recently-opened entries, Save, Save As and Monitor Gamma. The command handler and
// the close query call them.
#pragma once

#include "windows.h"

// Shows the Open dialog and opens the chosen file, unless a document shows it already.
void f_open(HWND owner);
// Opens entry `path` of the recently-opened list; hwnd is not used.
void f_open1(HWND hwnd, LPSTR path);
// Writes the document to its own file in the file type it was read in; without a file of its own, Save As.
void f_save(HWND hwnd);
// Asks for a name, a format and a compression that can hold the document's picture, and writes it there.
void f_saveas(HWND hwnd);
// Writes the document's picture; 1 when the file was written, and only then is the document no longer modified.
// A failure has been shown by the writer.
int save_to_file(HWND hwnd, WORD filetype, LPCSTR path);
// Asks for the monitor gamma and, when it changed, gives it to the display driver and repaints every document.
void f_pref(HWND owner);
