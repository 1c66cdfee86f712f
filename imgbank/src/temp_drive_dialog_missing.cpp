// Stand-in for dialog 1028 while the system layer has no dialogs: the dialog cannot be shown, so the choice of a
// directory ends as on Cancel. Built only when the layer does not declare DialogBox.
#include "imgbank.h"

int show_temp_drive_dialog() { return -1; }

extern "C" BOOL TEMPDRIVEDLGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
