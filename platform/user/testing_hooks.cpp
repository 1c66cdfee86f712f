// The test hooks of the window manager: running the queue until idle, resetting it, the display depth, pixels.
#include <algorithm>

#include "gdi/device_colors.h"
#include "gdi/palette_device.h"
#include "gdi/screen.h"
#include "testing_screen.h"
#include "user/message_queue.h"
#include "user/window_record.h"

namespace tavrin_testing {

int run_until_idle() {
  // A procedure that never validates its window would keep the queue busy forever; the cap ends such a test.
  constexpr int kLimit = 100000;
  int dispatched = 0;
  MSG msg;
  while (dispatched < kLimit && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++dispatched;
  }
  return dispatched;
}

void set_display_depth(int bits) {
  ::set_display_depth(bits);
  palette_device_reset();
}

void reset_window_manager() {
  UserState& s = user_state();
  const std::vector<HWND> tops = window_get(s.desktop)->children;
  for (HWND h : tops) DestroyWindow(h);
  s.timers.clear();
  s.capture = 0;
  s.focus = 0;
  s.active = 0;
  s.cascade_step = 0;
  queue_reset();
  SetCursorPos(0, 0);
  palette_device_reset();
  InvalidateRect(0, nullptr, TRUE);
  run_until_idle();
}

DWORD screen_pixel(int x, int y) {
  user_state();
  const Surface& screen = screen_surface();
  if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 0xFFFFFFFF;
  return screen.row(y)[x];
}

}  // namespace tavrin_testing
