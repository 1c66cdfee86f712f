// Activation of top-level windows and the keyboard focus, with the classic message order:
// the old window hears WM_NCACTIVATE and WM_ACTIVATE first, then the new one, then the focus moves.
// At depth 8 the window being activated is asked to realise its palette (WM_QUERYNEWPALETTE).
#include <algorithm>

#include "gdi/device_colors.h"
#include "gdi/palette_device.h"
#include "user/message_queue.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/window_manager.h"

// Moves activation and focus between windows by sending them messages and updating the active and
// focus handles shared in UserState. SetActiveWindow, SetFocus and activate_other hand the switch
// itself to activate_window. A message handler may destroy windows while it runs, so handles are
// looked up again after a send instead of relying on an earlier Window pointer.
void set_caption_active(Window& w, bool active) {
  w.caption_active = active;
  if (visible_chain(w)) nc_paint(w.handle);
}

HWND activate_window(HWND top, int how) {
  UserState& s = user_state();
  const HWND previous = s.active;
  Window* w = window_get(top);
  if (!w || top == previous) return previous;
  if (Window* old = window_get(previous)) {
    send_to(previous, WM_NCACTIVATE, FALSE, 0);
    if (window_get(previous))
      send_to(previous, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(top, IsIconic(previous) ? 1 : 0));
    (void)old;
  }
  // Fetched again because the old window's handlers may have destroyed the new one; in that case
  // the active handle is not changed here.
  if (!(w = window_get(top))) return previous;
  s.active = top;
  raise_with_owned(top);
  if (display_is_palette_device()) send_to(top, WM_QUERYNEWPALETTE, 0, 0);
  if (!window_get(top)) return previous;
  send_to(top, WM_NCACTIVATE, TRUE, 0);
  if (window_get(top)) send_to(top, WM_ACTIVATE, static_cast<WPARAM>(how), MAKELPARAM(previous, IsIconic(top) ? 1 : 0));
  return previous;
}

void activate_other(HWND leaving) {
  UserState& s = user_state();
  HWND next = 0;
  const Window* left = window_get(leaving);
  if (left && left->owner) {
    const Window* owner = window_get(left->owner);
    if (owner && (owner->style & WS_VISIBLE) && !(owner->style & WS_DISABLED)) next = left->owner;
  }
  // Without a usable owner, the first suitable window in the desktop's list is taken; the leaving
  // window is skipped because it may still be in that list.
  if (!next)
    for (HWND h : window_get(s.desktop)->children) {
      const Window* w = window_get(h);
      if (h != leaving && w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) && !w->destroying) {
        next = h;
        break;
      }
    }
  if (next) {
    activate_window(next, WA_ACTIVE);
    return;
  }
  // Nothing can take over, so the old window hears that it is inactive with 0 as its successor,
  // and the focus is dropped too.
  if (window_get(s.active)) {
    const HWND previous = s.active;
    send_to(previous, WM_NCACTIVATE, FALSE, 0);
    if (window_get(previous)) send_to(previous, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(0, IsIconic(previous) ? 1 : 0));
  }
  s.active = 0;
  if (s.focus) SetFocus(0);
}

bool user_is_foreground_window(HWND hwnd) { return hwnd && top_level_of(hwnd) == user_state().active; }

void user_palette_changed(HWND cause) {
  // A copy, because a WM_PALETTECHANGED handler may create or destroy windows and so change the
  // list during the loop.
  const std::vector<HWND> tops = window_get(user_state().desktop)->children;
  for (HWND h : tops)
    if (h != cause && window_get(h)) send_to(h, WM_PALETTECHANGED, cause, 0);
}

extern "C" {

HWND SetActiveWindow(HWND hwnd) {
  const HWND top = top_level_of(hwnd);
  if (!top) return 0;
  return activate_window(top, WA_ACTIVE);
}

HWND GetActiveWindow(void) { return user_state().active; }

HWND SetFocus(HWND hwnd) {
  UserState& s = user_state();
  HWND previous = s.focus;
  if (hwnd == previous) return previous;
  if (hwnd) {
    if (!window_get(hwnd)) return 0;
    const HWND top = top_level_of(hwnd);
    if (top && top != s.active) activate_window(top, WA_ACTIVE);
    if (!window_get(hwnd)) return 0;
    // A handler run by the activation may have moved the focus already, so the old holder is read
    // again; otherwise WM_KILLFOCUS could go to the wrong window.
    previous = s.focus;
    if (previous == hwnd) return previous;
  }
  if (previous && window_get(previous)) send_to(previous, WM_KILLFOCUS, hwnd, 0);
  // The WM_KILLFOCUS handler may have destroyed the new window, and then no window gets the focus.
  s.focus = (hwnd && window_get(hwnd)) ? hwnd : 0;
  if (s.focus) send_to(s.focus, WM_SETFOCUS, previous, 0);
  return previous;
}

HWND GetFocus(void) { return user_state().focus; }

}  // extern "C"
