// Center_Dialog: every dialog of the program opens in the middle of the screen.
#pragma once

#include "windows.h"

// Moves the dialog, size kept and without repainting, so that it is centred on the screen.
void Center_Dialog(HWND hDlg);
