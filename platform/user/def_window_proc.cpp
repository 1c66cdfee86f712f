// DefWindowProc: what a window does with the messages its own procedure leaves alone — the non-client area,
// erasing, text, cursors, activation, system commands and closing.
#include <algorithm>
#include <cstring>

#include "user/nonclient.h"
#include "user/nonclient_tracking.h"
#include "user/painting.h"
#include "user/cursors.h"
#include "user/menu_tracking.h"
#include "user/system_look.h"
#include "user/window_manager.h"

namespace {

// The result is 0 when the window has no class or the class has no background, and WM_ERASEBKGND
// then paints nothing. With COLOR_WINDOW being 5, a background of 6 gives the brush of colour 5; a
// value above the colour range is a real brush handle and is returned unchanged.
HBRUSH class_background(const Window& w) {
  const HBRUSH b = w.cls ? w.cls->background : 0;
  // A background of a system colour index + 1 names that colour.
  if (b >= 1 && b <= COLOR_BTNHIGHLIGHT + 1) return sys_color_brush(b - 1);
  return b;
}

// A child asks its parent first, and a nonzero answer ends the matter. A parent that passes the
// message on to DefWindowProc asks its own parent in turn, so the outermost window gets the first
// say.
LRESULT on_set_cursor(HWND hwnd, Window& w, WPARAM wParam, LPARAM lParam) {
  if ((w.style & WS_CHILD) && w.parent && send_to(w.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  // The hit code is signed: HTERROR is -2 and arrives as 0xFFFE, so without the cast it would
  // never match.
  const int hit = static_cast<int16_t>(LOWORD(lParam));
  if (hit == HTERROR && (HIWORD(lParam) == WM_LBUTTONDOWN || HIWORD(lParam) == WM_RBUTTONDOWN)) MessageBeep(0);
  if (hit == HTCLIENT) {
    if (w.cls && w.cls->cursor) {
      SetCursor(w.cls->cursor);
      return TRUE;
    }
    // With no class cursor the current shape stays, and FALSE lets a child that asked carry on
    // with its own choice.
    return FALSE;
  }
  (void)hwnd;
  SetCursor(cursor_for_hit(hit));
  return TRUE;
}

void on_system_command(HWND hwnd, WPARAM command, LPARAM lParam) {
  // The low four bits are not part of the command. SC_SIZE carries the edge in them, so they are
  // masked off for the switch and read again there.
  switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_MOVE: track_move_or_size(hwnd, HTCAPTION, lParam); break;
    case SC_SIZE: {
      const int edge = static_cast<int>(command & 0xF);
      // Edges 1 to 8 follow the order of the hit codes from HTLEFT (10) on: 1 gives 10, HTLEFT,
      // and 8 gives 17, HTBOTTOMRIGHT. Edge 0 names no edge and sizes from the bottom right
      // corner.
      track_move_or_size(hwnd, edge ? edge + HTLEFT - 1 : HTBOTTOMRIGHT, lParam);
      break;
    }
    case SC_VSCROLL: track_scroll_bar(hwnd, true, lParam); break;
    case SC_HSCROLL: track_scroll_bar(hwnd, false, lParam); break;
    default: break;
  }
}

}  // namespace

extern "C" LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = window_get(hwnd);
  if (!w) return 0;
  // The menu code sees each message before the switch; result counts only when it returns true.
  if (LRESULT result; menu_default_message(hwnd, msg, wParam, lParam, result)) return result;
  switch (msg) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) w->text = cs->lpszName;
      // A window created with scroll bars starts with the classic range 0..100.
      if (w->style & WS_VSCROLL) w->vscroll = {0, 100, 0};
      if (w->style & WS_HSCROLL) w->hscroll = {0, 100, 0};
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      // The rectangle comes in as the whole window and leaves as its client area in the same
      // coordinates. The layout is worked out from 0,0, so it has to be shifted back: a client
      // corner at 4,23 in a window at 100,50 becomes 104,73.
      const IRect outer = IRect::from(*r);
      *r = frame_layout(*w, outer.width(), outer.height()).client.offset(outer.left, outer.top).to_rect();
      return 0;
    }
    case WM_NCPAINT: nc_paint(hwnd); return 0;
    case WM_NCACTIVATE: set_caption_active(*w, wParam != 0); return TRUE;
    // Screen positions can be negative, left of or above the origin, so each half is widened as a
    // signed 16-bit number: 0xFFFB is -5, not 65531.
    case WM_NCHITTEST: return nc_hit_test(*w, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
    case WM_NCLBUTTONDOWN: nc_button_down(hwnd, static_cast<int>(wParam), lParam); return 0;
    case WM_NCLBUTTONDBLCLK:
      // A double click on the caption toggles between restored and maximized. Without
      // WS_MAXIMIZEBOX it falls through to the last branch and counts as a plain press.
      if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        SendMessage(hwnd, WM_SYSCOMMAND, (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      else if (wParam == HTSYSMENU)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      else
        nc_button_down(hwnd, static_cast<int>(wParam), lParam);
      return 0;
    case WM_SYSCOMMAND: on_system_command(hwnd, wParam, lParam); return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: {
      const HBRUSH brush = msg == WM_ICONERASEBKGND ? sys_color_brush(COLOR_APPWORKSPACE) : class_background(*w);
      // Returning 0 tells the sender that the background has not been erased.
      if (!brush) return 0;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(static_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_PAINT:
    case WM_PAINTICON: {
      PAINTSTRUCT ps;
      const HDC hdc = BeginPaint(hwnd, &ps);
      // BeginPaint can send messages, and their handlers may destroy the window, so the record is
      // looked up again instead of trusting the earlier pointer. The BeginPaint and EndPaint pair
      // runs even when nothing is drawn, because it validates the update region; otherwise
      // WM_PAINT would keep coming.
      if ((w = window_get(hwnd)) && (w->style & WS_MINIMIZE) && w->cls && w->cls->icon) DrawIcon(hdc, 0, 0, w->cls->icon);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      // WS_CAPTION is two bits, one of them WS_BORDER, so a plain nonzero test would also accept a
      // window that has a border and no caption.
      if ((w->style & WS_CAPTION) == WS_CAPTION && visible_chain(*w)) nc_paint(hwnd);
      return TRUE;
    case WM_GETTEXT: {
      if (!wParam || !lParam) return 0;
      // wParam counts the terminator: a size of 5 copies at most 4 characters. The zero check
      // above keeps the subtraction from wrapping round.
      const size_t n = std::min(static_cast<size_t>(wParam) - 1, w->text.size());
      std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETCURSOR: return on_set_cursor(hwnd, *w, wParam, lParam);
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && w->parent) {
        const LRESULT answer = send_to(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (answer) return answer;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      // A minimized window is activated without taking the focus.
      if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 is set while Alt is down. The close goes to the top-level window, so Alt+F4 in a
      // child closes its frame.
      if (wParam == VK_F4 && (lParam & (1L << 29))) {
        const HWND top = top_level_of(hwnd);
        if (top) SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_CTLCOLOR:
      SetBkColor(static_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
      SetTextColor(static_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
      return static_cast<LRESULT>(sys_color_brush(COLOR_WINDOW));
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_VKEYTOITEM:
    // -1 tells the list box to do its own default action for the key.
    case WM_CHARTOITEM: return -1;
    default: return 0;
  }
}
