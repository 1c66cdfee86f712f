// The shell's global data, defined in one place so that every module shares the same instance.
#include "GBLDATA.h"

HINSTANCE hInst = 0;
HWND hwndFrame = 0;
HWND hwndStatusBar = 0;
HWND hwndActive = 0;
char TavrinPath[128] = "";
