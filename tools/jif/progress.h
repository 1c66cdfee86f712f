// The tool's status window: the codec and the FORMAT library report to it with the status messages 1077-1079.
// It shows one progress line on standard error when that is a terminal, and carries interrupts in as Esc.
#pragma once

#include "windows.h"

// Creates the window, makes it hwndStatusBar and gives it the focus (where Esc is looked for); 0 on failure.
HWND create_status_window();
// Clears the progress line so that a message or the end of the job starts on a clean line.
void clear_progress_line();
