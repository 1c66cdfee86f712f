// Center_Dialog. The halves are taken in signed 16 bits, as the dialog's rectangle is, so a dialog larger than
// the screen moves to a negative position rather than wrapping around.
#include "center_dialog.h"

#include <cstdint>

void Center_Dialog(HWND hDlg) {
  RECT rect;
  GetWindowRect(hDlg, &rect);
  const int16_t width = static_cast<int16_t>(rect.right - rect.left);
  const int16_t height = static_cast<int16_t>(rect.bottom - rect.top);
  HDC hdc = GetDC(0);
  const int16_t screen_width = static_cast<int16_t>(GetDeviceCaps(hdc, HORZRES));
  const int16_t screen_height = static_cast<int16_t>(GetDeviceCaps(hdc, VERTRES));
  ReleaseDC(0, hdc);
  SetWindowPos(hDlg, 0, static_cast<int16_t>((screen_width - width) / 2),
               static_cast<int16_t>((screen_height - height) / 2), width, height,
               SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}
