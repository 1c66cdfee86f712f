// Turning files and images into document windows, and the recently-opened list that opening keeps.
#pragma once

#include "windows.h"

constexpr WORD kFileTypeJif = 6;  // read by the JIF decoder; every other type by the FORMAT library

// 1 when the file is shown already (its document comes to the top) or its name cannot be resolved (message 1).
WORD already_open(LPCSTR path);
// Reads the file into a new document window; 0 when the reader failed (it has shown why).
HWND add_file(LPCSTR path, WORD type, DWORD unused);
// A document window for an image made elsewhere; 0 for a negative handle. The list is not touched.
HWND AddFile(LONG image, LPCSTR title);
// Enters the path at the head of the recently-opened list and of the File menu, unless it is there already.
void Check_Open_File(LPCSTR path);

// Opens a file named on the command line, handed over by another start or dropped on the window, as Open would:
// by its full path, JIF (any file that starts as a JPEG stream) through the decoder, other pictures through FORMAT.
void open_named_file(LPCSTR name);
