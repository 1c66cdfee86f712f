// The progressive view's nested loop. It reads the queue as the main loop does, so the keys work while the user
// looks; what could start another job or end the program is grayed until the view closes.
#include "progressive_view.h"

#include <cstdio>

#include "GBLDATA.h"
#include "JPEG.h"
#include "fileopen.h"
#include "job_status.h"
#include "menu.h"
#include "message.h"
#include "status.h"

namespace {

constexpr UINT kStringCloseToContinue = 504;
constexpr UINT kJobCommands[] = {IDM_OPEN, IDM_SAVE, IDM_SAVEAS, IDM_ACQUIRE, IDM_SELECTSOURCE, IDM_EXIT};

void show_close_hint() {
  char format[64] = {};
  LoadString(hInst, kStringCloseToContinue, format, sizeof format);
  char text[128];
  std::snprintf(text, sizeof text, format, SaveName);
  if (hwndStatusBar) SendMessage(hwndStatusBar, kStatusText, 2, reinterpret_cast<LPARAM>(text));
}

void set_job_menus(UINT state) {
  const int compression = popup_position_of(hMainMenu, IDM_LOSSY);
  if (compression >= 0) EnableMenuItem(hMainMenu, compression, MF_BYPOSITION | state);
  for (UINT id : kJobCommands) EnableMenuItem(hMainMenu, id, MF_BYCOMMAND | state);
  // Opening a JIF file would decode with the job's own code buffer and record.
  for (UINT id = IDM_OPENED_FIRST; id <= IDM_OPENED_LAST; ++id) EnableMenuItem(hMainMenu, id, MF_BYCOMMAND | state);
}

}  // namespace

void gray_job_menus() {
  set_job_menus(MF_GRAYED);
  DrawMenuBar(hwndFrame);
}

int TmpFile(LONG image) {
  hwndTmp = AddFile(image, SaveName);
  if (!hwndTmp) return 1;  // the document refused the image and has freed it
  gray_job_menus();
  show_close_hint();
  MSG msg;
  while (hwndTmp) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      // The frame is going or gone; the main loop must see the quit too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      hwndTmp = 0;
      return 0;
    }
    if (TranslateMDISysAccel(hwndMDIClient, &msg)) continue;
    if (TranslateAccelerator(hwndFrame, hAccel, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // With no document active (the source may be minimised) the menu state would not reach the File items.
  set_job_menus(MF_ENABLED);
  Select_FrameMenu(hwndActive);
  return 1;
}
