// WM_CANCELMODE: a window that holds the mouse (a drag, a scroll bar, an open menu) is told to let go before
// something modal takes over, so that no drag survives into a dialog that the user must answer.
#include "user/window_manager.h"

void cancel_mode() {
  const HWND holder = user_state().capture;
  if (!holder) return;
  send_to(holder, WM_CANCELMODE, 0, 0);
  // A window that ignores the message must still lose the mouse, or the dialog would never get it.
  if (user_state().capture == holder) user_state().capture = 0;
}
