// The window scroll bars: range, position and visibility. A range whose ends are equal hides the bar, and showing
// or hiding a bar changes the client area (WM_SIZE follows), as on the classic system.
// For SB_CTL the state lives in the control window's record, for the scroll bar control to draw.
#include <algorithm>

#include "user/nonclient_tracking.h"
#include "user/painting.h"
#include "user/window_manager.h"

namespace {

ScrollBarState* state_of(Window& w, int bar) {
  if (bar == SB_HORZ) return &w.hscroll;
  if (bar == SB_VERT || bar == SB_CTL) return &w.vscroll;
  return nullptr;
}

void set_bar_visible(Window& w, int bar, bool show) {
  const DWORD flags = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
  const DWORD next = show ? (w.style | flags) : (w.style & ~flags);
  if (next == w.style) return;
  w.style = next;
  frame_changed(w);
}

void redraw(HWND hwnd, int bar) {
  Window* w = window_get(hwnd);
  if (!w) return;
  if (bar == SB_CTL) InvalidateRect(hwnd, nullptr, FALSE);
  else redraw_scroll_bar(hwnd, bar == SB_VERT);
}

}  // namespace

extern "C" {

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL repaint) {
  Window* w = window_get(hwnd);
  ScrollBarState* s = w ? state_of(*w, bar) : nullptr;
  if (!s) return 0;
  const int previous = s->pos;
  s->pos = std::clamp(pos, std::min(s->min, s->max), std::max(s->min, s->max));
  if (repaint && s->pos != previous) redraw(hwnd, bar);
  return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
  Window* w = window_get(hwnd);
  ScrollBarState* s = w ? state_of(*w, bar) : nullptr;
  return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL repaint) {
  Window* w = window_get(hwnd);
  ScrollBarState* s = w ? state_of(*w, bar) : nullptr;
  if (!s) return;
  s->min = min;
  s->max = max;
  s->pos = std::clamp(s->pos, std::min(min, max), std::max(min, max));
  if (bar != SB_CTL) {
    const DWORD flag = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    const bool shown = (w->style & flag) != 0;
    if (shown != (min != max)) {
      set_bar_visible(*w, bar, min != max);
      return;
    }
  }
  if (repaint) redraw(hwnd, bar);
}

void GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max) {
  Window* w = window_get(hwnd);
  ScrollBarState* s = w ? state_of(*w, bar) : nullptr;
  if (min) *min = s ? s->min : 0;
  if (max) *max = s ? s->max : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  Window* w = window_get(hwnd);
  if (!w) return;
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOWNA : SW_HIDE);
    return;
  }
  set_bar_visible(*w, bar, show != 0);
}

}  // extern "C"
