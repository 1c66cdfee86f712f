// Closing the OS window ends the desktop's session the classic way: every top-level window is asked with
// WM_QUERYENDSESSION; only when all agree are they told WM_ENDSESSION(TRUE) and the program quits. One refusal
// (a document that answers Cancel) keeps everything running, and those asked hear WM_ENDSESSION(FALSE).
#include <vector>

#include "user/window_manager.h"

void end_session() {
  const std::vector<HWND> tops = window_get(user_state().desktop)->children;
  std::vector<HWND> asked;
  bool agreed = true;
  for (HWND h : tops) {
    if (!window_get(h)) continue;
    asked.push_back(h);
    if (!send_to(h, WM_QUERYENDSESSION, 0, 0)) {
      agreed = false;
      break;
    }
  }
  for (HWND h : asked)
    if (window_get(h)) send_to(h, WM_ENDSESSION, agreed, 0);
  if (agreed) PostQuitMessage(0);
}
