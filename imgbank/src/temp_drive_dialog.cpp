// Dialog 1028 on screen: TEMPDRIVEDLGPROC and the modal DialogBox call that shows it.
// Needs the dialogs of the system layer; until they exist this file stays out of the build and
// temp_drive_dialog_missing.cpp stands in, ending the choice of a directory as on Cancel.
#include "temp_drive_dialog.h"

#include "temp_dir_entry.h"
#include "temp_dirs.h"

namespace {

BOOL on_init_dialog(HWND hDlg) {
  SetDlgItemText(hDlg, kIdTempDir1, TempDir.szEntry[0]);
  SetDlgItemText(hDlg, kIdTempDir2, TempDir.szEntry[1]);
  SetDlgItemText(hDlg, kIdTempDir3, TempDir.szEntry[2]);
  SendDlgItemMessage(hDlg, kIdTempDir2, EM_LIMITTEXT, kTypedDirLimit, 0);
  SendDlgItemMessage(hDlg, kIdTempDir3, EM_LIMITTEXT, kTypedDirLimit, 0);
  // Centred on the screen, as every dialog of the system is; moved without repainting, size kept.
  RECT frame;
  GetWindowRect(hDlg, &frame);
  HDC dc = GetDC(hDlg);
  int x = (GetDeviceCaps(dc, HORZRES) - (frame.right - frame.left)) / 2;
  int y = (GetDeviceCaps(dc, VERTRES) - (frame.bottom - frame.top)) / 2;
  ReleaseDC(hDlg, dc);
  SetWindowPos(hDlg, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
  return TRUE;
}

void on_ok(HWND hDlg) {
  char text2[128], text3[128];
  GetDlgItemText(hDlg, kIdTempDir2, text2, sizeof text2);
  GetDlgItemText(hDlg, kIdTempDir3, text3, sizeof text3);
  if (accept_typed_directories(text2, text3)) EndDialog(hDlg, 1);
}

}  // namespace

int show_temp_drive_dialog() {
  return DialogBox(GetModuleHandle("IMGBANK"), MAKEINTRESOURCE(kTempDriveDialog), GetActiveWindow(),
                   TEMPDRIVEDLGPROC);
}

extern "C" BOOL TEMPDRIVEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return on_init_dialog(hDlg);
    case WM_COMMAND:
      if (wParam == IDOK)
        on_ok(hDlg);
      else if (wParam == IDCANCEL)
        EndDialog(hDlg, 0);
      return TRUE;
    default:
      return FALSE;
  }
}
