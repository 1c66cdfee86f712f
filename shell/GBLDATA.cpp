// The shell's global data, defined in one place so that every module shares the same instance.
#include "GBLDATA.h"

HINSTANCE hInst = 0;
HWND hwndFrame = 0;
HWND hwndMDIClient = 0;
HWND hwndStatusBar = 0;
HWND hwndActive = 0;
HWND hwndTmp = 0;
HMENU hMainMenu = 0;
HACCEL hAccel = 0;
HINSTANCE hdsplib = 0;

GETHANDLEPALETTEPROC GetHandlePalette = nullptr;
HANDLETODISPLAYPROC HandleToDisplay = nullptr;
GETDIBPALETTEPROC GetDIBPalette = nullptr;
DIBTODISPLAYPROC DIBToDisplay = nullptr;
GETDSPMSSTATUSPROC GetDspmsStatus = nullptr;
SETDSPMSSTATUSPROC SetDspmsStatus = nullptr;

WORD Status_Height = 0;
WORD Scroll_Width = 0;
WORD Scroll_Height = 0;

char TavrinPath[128] = "";

OPENEDFILE stOpened[kMaxOpenedFiles] = {};
int16_t NumOpenedFile = 0;
INITDATASTUCT stInitData = {};

float ftGamma = 1.4f;
WORD msgbox = 0;
