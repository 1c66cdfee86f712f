// The shell's global data: one instance of each, for the life of the program.
// Handles are 0 until the step of start-up that makes them has run.
#pragma once

#include "windows.h"

extern HINSTANCE hInst;  // this instance of the program; its module holds the string table
extern HWND hwndFrame;   // the frame window; owner of every message box
