// The shell's global data: one instance of each, for the life of the program.
// Handles are 0 until the step of start-up that makes them has run.
#pragma once

#include "windows.h"

extern HINSTANCE hInst;     // this instance of the program; its module holds the string table
extern HWND hwndFrame;      // the frame window; owner of every message box
extern HWND hwndStatusBar;  // the status bar; 0 while there is none, and then status messages go nowhere
extern HWND hwndActive;     // the active document window, 0 when no document is active
// The program's directory, ending in '/': the settings file, the swap files and the table folders live there.
// Empty until start-up (or the command-line tool) sets it; the codec then takes the executable's directory.
extern char TavrinPath[128];
