// The scroll bar control: drawn and hit-tested like the window scroll bars, but the whole control is the bar and
// its parent hears WM_HSCROLL/WM_VSCROLL with the control in HIWORD(lParam). The control never moves its own
// thumb: the parent answers with SetScrollPos, as with window scroll bars.
#include <algorithm>

#include "user/control_common.h"
#include "user/message_queue.h"
#include "user/nonclient.h"

namespace {

// Draws the scroll bar control and turns mouse and key input into WM_HSCROLL or WM_VSCROLL for the
// parent. Range and position live in the window's SB_CTL scroll data, and the geometry is worked
// out from them when needed. A mouse press runs a nested message loop, track_thumb or
// track_repeat, until the button comes up or tracking ends; SB_ENDSCROLL follows. The parent can
// destroy the control while handling a message, so on_button_down tests IsWindow before its last
// steps.
constexpr UINT kRepeatDelay = 400, kRepeatInterval = 60;

bool is_vertical(HWND hwnd) { return window_style(hwnd) & SBS_VERT; }

ScrollBarState bar_state(HWND hwnd) {
  ScrollBarState s;
  GetScrollRange(hwnd, SB_CTL, &s.min, &s.max);
  s.pos = GetScrollPos(hwnd, SB_CTL);
  return s;
}

ScrollGeometry geometry(HWND hwnd) { return scroll_geometry_in(client_irect(hwnd), is_vertical(hwnd), bar_state(hwnd)); }

void tell_parent(HWND hwnd, int code, int pos = 0) {
  const HWND parent = GetParent(hwnd);
  if (parent)
    SendMessage(parent, is_vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code),
                MAKELPARAM(static_cast<WORD>(pos), hwnd));
}

// During a drag, shown carries the thumb at the pointer, while the stored position changes only if
// the parent sets it. Without shown, the stored position is drawn.
void draw(HWND hwnd, ScrollPart pressed, const ScrollGeometry* shown = nullptr) {
  const HDC hdc = GetDC(hwnd);
  const ScrollGeometry g = shown ? *shown : geometry(hwnd);
  draw_scroll_bar(hdc, g, pressed);
  if (GetFocus() == hwnd && g.thumb_size > 0) {
    const IRect t = g.vertical ? IRect{g.bar.left, g.bar.top + g.thumb_start, g.bar.right, g.bar.top + g.thumb_start + g.thumb_size}
                               : IRect{g.bar.left + g.thumb_start, g.bar.top, g.bar.left + g.thumb_start + g.thumb_size, g.bar.bottom};
    const RECT focus = t.inflate(-3, -3).to_rect();
    DrawFocusRect(hdc, &focus);
  }
  ReleaseDC(hwnd, hdc);
}

// on_button_down keeps None and Thumb away from here, so the default can only mean the lower page
// area.
int code_of(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineUp: return SB_LINEUP;
    case ScrollPart::LineDown: return SB_LINEDOWN;
    case ScrollPart::PageUp: return SB_PAGEUP;
    default: return SB_PAGEDOWN;
  }
}

// grab_along is the distance from the thumb's start to the pressed point and keeps the thumb from
// jumping: with the thumb at 30 and a press at 34 it is 4, so a move to 54 puts the thumb at 50.
void track_thumb(HWND hwnd, const ScrollGeometry& g, int grab_along) {
  // Positions are computed from the range and geometry at the press, so a parent that calls
  // SetScrollPos during the drag does not shift the mapping.
  const ScrollBarState start = bar_state(hwnd);
  int pos = start.pos;
  ScrollGeometry shown = g;
  MSG msg;
  while (tracking_message(msg, -1) == TrackResult::Input) {
    if (msg.message != WM_MOUSEMOVE && msg.message != WM_LBUTTONUP) continue;
    POINT p{static_cast<int16_t>(LOWORD(msg.lParam)), static_cast<int16_t>(HIWORD(msg.lParam))};
    // A message for another window carries that window's client coordinates, so the point goes
    // through screen coordinates to this one.
    if (msg.hwnd != hwnd) {
      ClientToScreen(msg.hwnd, &p);
      ScreenToClient(hwnd, &p);
    }
    const int along = (g.vertical ? p.y - g.bar.top : p.x - g.bar.left) - grab_along;
    const int next = scroll_pos_for_thumb(start, g, along);
    if (next != pos) {
      pos = next;
      shown.thumb_start = std::clamp(along, g.track_start, g.track_end - g.thumb_size);
      draw(hwnd, ScrollPart::None, &shown);
      tell_parent(hwnd, SB_THUMBTRACK, pos);
    }
    // Tested after the move is handled, so the place of release counts towards the final position.
    if (msg.message == WM_LBUTTONUP) break;
  }
  if (IsWindow(hwnd)) tell_parent(hwnd, SB_THUMBPOSITION, pos);
}

// Arrows and page areas repeat while held, a page only while the pointer stays on the same side of the thumb.
void track_repeat(HWND hwnd, ScrollPart part) {
  const int code = code_of(part);
  draw(hwnd, part);
  // The first step happens at once; the next comes after the long delay and later ones at the
  // short interval.
  tell_parent(hwnd, code);
  UINT delay = kRepeatDelay;
  MSG msg;
  while (IsWindow(hwnd)) {
    const TrackResult got = tracking_message(msg, static_cast<int>(delay));
    if (got == TrackResult::Ended || !IsWindow(hwnd)) break;
    if (got == TrackResult::Timeout) {
      delay = kRepeatInterval;
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(hwnd, &p);
      // The geometry is read afresh because the parent moves the thumb between steps. Once the
      // thumb reaches the pointer, paging pauses, but the loop goes on until the button is
      // released.
      if (scroll_part_at(geometry(hwnd), p.x, p.y) == part) {
        tell_parent(hwnd, code);
        draw(hwnd, part);
      }
      continue;
    }
    if (msg.message == WM_LBUTTONUP) break;
  }
}

void on_button_down(HWND hwnd, LPARAM lParam) {
  const int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
  // Only a bar with WS_TABSTOP takes the focus on a click.
  if ((window_style(hwnd) & WS_TABSTOP) && GetFocus() != hwnd) SetFocus(hwnd);
  const ScrollGeometry g = geometry(hwnd);
  const ScrollPart part = scroll_part_at(g, x, y);
  if (part == ScrollPart::None) return;
  SetCapture(hwnd);
  if (part == ScrollPart::Thumb) track_thumb(hwnd, g, (g.vertical ? y - g.bar.top : x - g.bar.left) - g.thumb_start);
  else track_repeat(hwnd, part);
  // The parent's handler may have given the capture to another window, which must keep it.
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!IsWindow(hwnd)) return;
  tell_parent(hwnd, SB_ENDSCROLL);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Arrow keys work on both axes, whichever way the bar lies. Each handled key sends its code and
// then SB_ENDSCROLL; other keys send nothing.
void on_key(HWND hwnd, WPARAM key) {
  int code;
  switch (key) {
    case VK_LEFT: case VK_UP: code = SB_LINEUP; break;
    case VK_RIGHT: case VK_DOWN: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return;
  }
  tell_parent(hwnd, code);
  tell_parent(hwnd, SB_ENDSCROLL);
}

}  // namespace

LRESULT CALLBACK ScrollBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: SetScrollRange(hwnd, SB_CTL, 0, 0, FALSE); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The pair only validates the update region; draw gets its own DC, so the same routine
      // serves painting and tracking.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      draw(hwnd, ScrollPart::None);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: on_button_down(hwnd, lParam); return 0;
    case WM_KEYDOWN: on_key(hwnd, wParam); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
