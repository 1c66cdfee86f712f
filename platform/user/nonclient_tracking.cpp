// The modal loops of the non-client area. Mouse positions arrive in client coordinates of the capturing window
// and are turned back into screen coordinates here.
#include "user/nonclient_tracking.h"

#include <algorithm>

#include "user/message_queue.h"
#include "user/nonclient.h"
#include "user/window_manager.h"

namespace {

// Runs presses on the frame, caption boxes and scroll bars as modal loops that hold the mouse
// capture until the button comes up or tracking_message stops delivering input. nc_button_down is
// the entry: it tracks the minimize and maximize boxes directly, while moves, sizes and scrolls go
// out as WM_SYSCOMMAND with the press point in screen coordinates. A handler called from a loop
// may destroy the window, so the loops work on copied geometry and look the handle up again before
// they use the window record after a send.
constexpr UINT kRepeatDelay = 400, kRepeatInterval = 60;

// The casts to int16_t keep the sign: with the mouse captured, a pointer left of or above the
// client area gives negative coordinates, so a low word of 0xFFFB has to read as -5, not 65531.
POINT screen_point_of(const MSG& msg) {
  POINT p{static_cast<int16_t>(LOWORD(msg.lParam)), static_cast<int16_t>(HIWORD(msg.lParam))};
  if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ClientToScreen(msg.hwnd, &p);
  return p;
}

POINT point_of(LPARAM lParam) { return {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))}; }

// The classic dragging outline: the frame inverted on the screen, so drawing it twice removes it.
void invert_outline(const IRect& r) {
  const HDC hdc = GetDC(0);
  const int t = GetSystemMetrics(SM_CXFRAME) - 1;
  PatBlt(hdc, r.left, r.top, r.width(), t, DSTINVERT);
  PatBlt(hdc, r.left, r.bottom - t, r.width(), t, DSTINVERT);
  // The side strips start below the top strip and stop above the bottom one. If they overlapped,
  // the corners would be inverted twice and vanish from the outline.
  PatBlt(hdc, r.left, r.top + t, t, r.height() - 2 * t, DSTINVERT);
  PatBlt(hdc, r.right - t, r.top + t, t, r.height() - 2 * t, DSTINVERT);
  ReleaseDC(0, hdc);
}

// Works from the starting rectangle and the total pointer displacement, so rounding or clamping in
// one step can't build up over a drag. An edge held at the minimum stops there while the opposite
// edge stays put: with left 100, right 300, min_w 112 and dx 150, left becomes min(250, 188) =
// 188.
IRect resized(const IRect& start, int hit, int dx, int dy, int min_w, int min_h) {
  IRect r = start;
  if (hit == HTCAPTION) return start.offset(dx, dy);
  if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.left = std::min(start.left + dx, start.right - min_w);
  if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT || hit == HTGROWBOX) r.right = std::max(start.right + dx, start.left + min_w);
  if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.top = std::min(start.top + dy, start.bottom - min_h);
  if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT || hit == HTGROWBOX) r.bottom = std::max(start.bottom + dy, start.top + min_h);
  return r;
}

void track_box(HWND hwnd, int hit) {
  Window* w = window_get(hwnd);
  if (!w) return;
  const FrameLayout f = frame_layout(*w);
  // The layout is in window coordinates but the box is inverted on the screen DC and compared with
  // screen points, hence the shift by the window's screen position.
  const IRect box = (hit == HTMINBUTTON ? f.minimize_box : f.maximize_box).offset(screen_window_rect(*w).left, screen_window_rect(*w).top);
  const IRect face{box.left + 1, box.top, box.right, box.bottom - 1};
  auto invert = [&] {
    const HDC hdc = GetDC(0);
    PatBlt(hdc, face.left + 1, face.top + 1, face.width() - 2, face.height() - 2, DSTINVERT);
    ReleaseDC(0, hdc);
  };
  SetCapture(hwnd);
  bool inside = true;
  invert();
  MSG msg;
  while (tracking_message(msg, -1) == TrackResult::Input) {
    if (msg.message == WM_MOUSEMOVE) {
      const POINT p = screen_point_of(msg);
      // Inverting on a change of side alone keeps the face inverted exactly while inside is true;
      // a second inversion on the same side would undo the first.
      if (face.contains(p.x, p.y) != inside) {
        inside = !inside;
        invert();
      }
    } else if (msg.message == WM_LBUTTONUP) {
      break;
    }
  }
  if (inside) invert();
  ReleaseCapture();
  // Releasing outside the box cancels the click. The fresh lookup matters because the style is
  // read below and the window may have gone during the loop.
  if (!inside || !(w = window_get(hwnd))) return;
  WPARAM command = SC_MINIMIZE;
  if (hit == HTMAXBUTTON) command = (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
  SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
}

// Covers the parts that repeat while held. The thumb has its own loop and None is turned away
// before tracking, so the default is not reached from there.
int scroll_code(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineUp: return SB_LINEUP;
    case ScrollPart::LineDown: return SB_LINEDOWN;
    case ScrollPart::PageUp: return SB_PAGEUP;
    case ScrollPart::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
  }
}

// A thumb drag passes its own geometry in shown, because the window's stored position may lag
// behind the pointer. Without it the bar is laid out from the window's current scroll state.
void draw_bar(HWND hwnd, bool vertical, ScrollPart pressed, const ScrollGeometry* shown = nullptr) {
  Window* w = window_get(hwnd);
  if (!w || !visible_chain(*w)) return;
  const HDC hdc = GetWindowDC(hwnd);
  draw_scroll_bar(hdc, shown ? *shown : scroll_geometry(*w, vertical), pressed);
  ReleaseDC(hwnd, hdc);
}

}  // namespace

void redraw_scroll_bar(HWND hwnd, bool vertical) { draw_bar(hwnd, vertical, ScrollPart::None); }

void track_move_or_size(HWND hwnd, int hit, LPARAM screen_point) {
  Window* w = window_get(hwnd);
  if (!w || (w->style & WS_MINIMIZE) || ((w->style & WS_MAXIMIZE) && hit == HTCAPTION)) return;
  const POINT start = point_of(screen_point);
  const IRect original = screen_window_rect(*w);
  const Window* parent = window_get(w->parent);
  // The loop works in screen coordinates, but a child is placed relative to its parent's client
  // area. With a parent origin of 40, an outline at 250 is committed as x = 210; without a parent
  // the offset is 0.
  const int px = parent ? client_origin_x(*parent) : 0, py = parent ? client_origin_y(*parent) : 0;
  MINMAXINFO info{};
  info.ptMinTrackSize = {static_cast<int16_t>(GetSystemMetrics(SM_CXMINTRACK)), static_cast<int16_t>(GetSystemMetrics(SM_CYMINTRACK))};
  info.ptMaxTrackSize = {32767, 32767};
  // The defaults are filled in first, so a window that ignores the message still gets sensible
  // limits and one that answers can replace them.
  send_to(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  IRect current = original;
  bool commit = true;
  SetCapture(hwnd);
  invert_outline(current);
  MSG msg;
  while (true) {
    const TrackResult got = tracking_message(msg, -1);
    if (got != TrackResult::Input) break;
    // The release is handled like a move first, so the outline ends at the release point even if
    // no move was reported there.
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      const POINT p = screen_point_of(msg);
      const IRect next = resized(original, hit, p.x - start.x, p.y - start.y, info.ptMinTrackSize.x, info.ptMinTrackSize.y);
      if (!(next == current)) {
        // The old outline has to be inverted away before current changes, since its rectangle is
        // needed to hit the same pixels again.
        invert_outline(current);
        current = next;
        invert_outline(current);
      }
      if (msg.message == WM_LBUTTONUP) break;
    } else if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN)) {
      commit = msg.wParam == VK_RETURN;
      break;
    }
  }
  // The outline comes off before the window moves; afterwards the pixels beneath could differ and
  // the inversion would leave marks.
  invert_outline(current);
  ReleaseCapture();
  if (commit && !(current == original) && window_get(hwnd))
    SetWindowPos(hwnd, 0, current.left - px, current.top - py, current.width(), current.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void track_scroll_bar(HWND hwnd, bool vertical, LPARAM screen_point) {
  Window* w = window_get(hwnd);
  if (!w) return;
  const ScrollGeometry g = scroll_geometry(*w, vertical);
  const IRect wr = screen_window_rect(*w);
  const POINT start = point_of(screen_point);
  const ScrollPart part = scroll_part_at(g, start.x - wr.left, start.y - wr.top);
  if (part == ScrollPart::None) return;
  const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
  SetCapture(hwnd);
  MSG msg;
  if (part == ScrollPart::Thumb) {
    // Remembers where within the thumb it was grabbed, so it doesn't jump to the pointer. With the
    // bar starting at 120 on screen, a press at 170 and thumb_start 40, grab is 50 - 40 = 10;
    // moving to 190 puts the thumb at 70 - 10 = 60.
    const int grab = (vertical ? start.y - wr.top - g.bar.top : start.x - wr.left - g.bar.left) - g.thumb_start;
    // A copy, so the range used for converting thumb places to positions stays fixed even if the
    // SB_THUMBTRACK handler changes the window's scroll state.
    ScrollBarState state = vertical ? w->vscroll : w->hscroll;
    int pos = state.pos;
    ScrollGeometry shown = g;
    while (tracking_message(msg, -1) == TrackResult::Input) {
      if (msg.message != WM_MOUSEMOVE && msg.message != WM_LBUTTONUP) continue;
      const POINT p = screen_point_of(msg);
      const int along = (vertical ? p.y - wr.top - g.bar.top : p.x - wr.left - g.bar.left) - grab;
      const int next = scroll_pos_for_thumb(state, g, along);
      if (next != pos) {
        pos = next;
        shown.thumb_start = std::clamp(along, g.track_start, g.track_end - g.thumb_size);
        draw_bar(hwnd, vertical, ScrollPart::None, &shown);
        SendMessage(hwnd, message, SB_THUMBTRACK, MAKELPARAM(pos, 0));
      }
      if (msg.message == WM_LBUTTONUP) break;
    }
    // Sent even when the position did not change, so a program that ignores SB_THUMBTRACK still
    // learns the final value.
    if (window_get(hwnd)) SendMessage(hwnd, message, SB_THUMBPOSITION, MAKELPARAM(pos, 0));
  } else {
    const WPARAM code = static_cast<WPARAM>(scroll_code(part));
    bool inside = true;
    draw_bar(hwnd, vertical, part);
    // The first step happens on the press itself; the loop below adds repeats, after the longer
    // delay once and the shorter interval from then on.
    SendMessage(hwnd, message, code, 0);
    UINT delay = kRepeatDelay;
    while (true) {
      const TrackResult got = tracking_message(msg, static_cast<int>(delay));
      // The scroll handler may have destroyed the window, and w is needed below for fresh
      // geometry, so it is renewed on each pass.
      if (got == TrackResult::Ended || !(w = window_get(hwnd))) break;
      if (got == TrackResult::Timeout) {
        delay = kRepeatInterval;
        // A page repeats only while the pointer stays on the same side of the thumb.
        POINT p;
        GetCursorPos(&p);
        // The geometry is worked out anew because the scroll handler may have moved the thumb:
        // once paging brings it under the pointer, the part becomes Thumb and the repeats stop.
        const ScrollPart now = scroll_part_at(scroll_geometry(*w, vertical), p.x - wr.left, p.y - wr.top);
        if (inside && now == part) SendMessage(hwnd, message, code, 0);
        continue;
      }
      if (msg.message == WM_MOUSEMOVE) {
        const POINT p = screen_point_of(msg);
        // This tests the whole bar, not the pressed part. Sliding from an arrow onto the track
        // keeps the arrow drawn pressed, while the part test above holds back the repeats.
        const bool now_inside = g.bar.offset(wr.left, wr.top).contains(p.x, p.y);
        if (now_inside != inside) {
          inside = now_inside;
          draw_bar(hwnd, vertical, inside ? part : ScrollPart::None);
        }
      } else if (msg.message == WM_LBUTTONUP) {
        break;
      }
    }
  }
  ReleaseCapture();
  if (window_get(hwnd)) {
    // Both the thumb and the repeat path end here, so a started scroll is closed with
    // SB_ENDSCROLL. The redraw after it replaces the pressed part or dragged thumb with the
    // window's real state.
    SendMessage(hwnd, message, SB_ENDSCROLL, 0);
    redraw_scroll_bar(hwnd, vertical);
  }
}

void nc_button_down(HWND hwnd, int hit, LPARAM screen_point) {
  // A click on an icon opens its system menu, as a click on a system box or the menu bar opens theirs.
  if (hit == HTMENU || hit == HTSYSMENU || (hit == HTCAPTION && IsIconic(hwnd))) {
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, screen_point);
    return;
  }
  switch (hit) {
    case HTCAPTION:
    case HTLEFT: case HTRIGHT: case HTTOP: case HTBOTTOM:
    // HTGROWBOX lies outside the run from HTLEFT to HTBOTTOMRIGHT, so it is mapped to 8 by hand
    // and sizes like the bottom right corner.
    case HTTOPLEFT: case HTTOPRIGHT: case HTBOTTOMLEFT: case HTBOTTOMRIGHT: case HTGROWBOX:
      // The sizing edge rides in the low bits of SC_SIZE (1 left … 8 bottom right), as it classically does.
      SendMessage(hwnd, WM_SYSCOMMAND,
                  hit == HTCAPTION ? SC_MOVE : SC_SIZE + (hit == HTGROWBOX ? 8 : hit - HTLEFT + 1), screen_point);
      break;
    // Tracked here rather than sent as a command, since whether there is a command at all is known
    // only on release.
    case HTMINBUTTON:
    case HTMAXBUTTON: track_box(hwnd, hit); break;
    case HTVSCROLL: SendMessage(hwnd, WM_SYSCOMMAND, SC_VSCROLL, screen_point); break;
    case HTHSCROLL: SendMessage(hwnd, WM_SYSCOMMAND, SC_HSCROLL, screen_point); break;
    default: break;
  }
}
