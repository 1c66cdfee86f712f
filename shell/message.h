// MPError, the program's one message-box function, and the string table it reads.
// The first three characters of every message string are its style code; they never reach the box.
#pragma once

#include "windows.h"

extern HINSTANCE hInst;   // the program instance whose string table MPError reads
extern HWND hwndFrame;    // owner of every message box; 0 before the frame exists

extern "C" int MPError(int id, ...);
