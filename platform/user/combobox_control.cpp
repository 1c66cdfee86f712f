// The drop-down list combo box: a box showing the chosen item with a button, and a popup list box that opens
// below it. While open, a modal loop with the mouse captured owns all input; it ends with a choice or a cancel,
// and CBN_SELCHANGE follows only a choice that changed the selection.
#include <algorithm>
#include <string>

#include "user/control_common.h"
#include "user/message_queue.h"

namespace {

// Implements the combo box as a thin shell around a separate list box, which holds the items and
// the selection. ComboBoxWndProc forwards CB_ messages to that list, while paint and WM_GETTEXT
// read the chosen text back from it. User input takes one of two paths: keys on the closed box go
// through step_selection, which notifies the parent at each change, and drop opens the list and
// runs drop_loop, notifying at most once after it closes. The state is filled in by WM_CREATE and
// erased at WM_NCDESTROY.
struct ComboState {
  // The popup list box made in on_create. It is not a child of the combo box, so WM_DESTROY has to
  // destroy it explicitly.
  HWND list = 0;
  int open_height = 0;  // the height the template gave: the box and its open list together
  bool focused = false;
  // True while drop runs its loop. It stops a second drop from starting inside the first, and
  // makes paint show the button pressed and leave out the highlight.
  bool dropped = false;
};

ControlStore<ComboState>& states() {
  static ControlStore<ComboState> store;
  return store;
}

// Makes the state on first use, so callers need no null test; until on_create has run, its list is
// 0.
ComboState& state_of(HWND hwnd) {
  ComboState* s = states().get(hwnd);
  return s ? *s : states().make(hwnd);
}

int text_height(HWND hwnd) {
  const HDC hdc = GetDC(hwnd);
  const HFONT font = control_font(hwnd);
  const HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  // The previous font goes back into the DC before the release, since the control's font belongs
  // to whoever set it.
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  return tm.tmHeight;
}

int button_width() { return GetSystemMetrics(SM_CXVSCROLL); }

// The widest item of the list in the combo box's font, so that a dropped list shows every text whole.
int widest_item(HWND hwnd, HWND list) {
  const HDC hdc = GetDC(hwnd);
  const HFONT font = control_font(hwnd);
  const HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
  int widest = 0;
  const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const auto length = static_cast<int>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
    // Skips empty items as well as LB_ERR, which is negative and would give a nonsensical buffer
    // size.
    if (length <= 0) continue;
    // One byte more than the length, because LB_GETTEXT also writes the terminator.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    widest = std::max(widest, static_cast<int>(LOWORD(GetTextExtent(hdc, text.c_str(), length))));
  }
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  return widest;
}

// The closed box is as tall as its text needs; the rest of the template's height is for the open list.
void fit_closed_height(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  // The 6 extra pixels match the insets in paint: one of frame and two of margin, both above and
  // below the text. A font 16 high gives a box 22 high.
  SetWindowPos(hwnd, 0, 0, 0, r.right - r.left, text_height(hwnd) + 6, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string selected_text(const ComboState& s) {
  const LRESULT index = SendMessage(s.list, LB_GETCURSEL, 0, 0);
  // With nothing selected the text is empty, so the box paints blank and WM_GETTEXT yields an
  // empty string.
  if (index == LB_ERR) return {};
  std::string text(static_cast<size_t>(std::max<LRESULT>(0, SendMessage(s.list, LB_GETTEXTLEN, index, 0))), '\0');
  SendMessage(s.list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  return text;
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  const ComboState& s = state_of(hwnd);
  const IRect r = client_irect(hwnd);
  const HBRUSH back = control_colors(hwnd, hdc, CTLCOLOR_EDIT);
  // Read after control_colors has had the DC, so that a text colour set there is used whenever the
  // box is not highlighted.
  const COLORREF text_color = GetTextColor(hdc);
  const RECT frame = r.to_rect();
  FrameRect(hdc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const IRect button{r.right - button_width(), r.top, r.right, r.bottom};
  // In a box 100 by 22 with a button 16 wide, the button spans x 84 to 100 and this area x 1 to
  // 84, y 1 to 21, inside the frame.
  const IRect box{r.left + 1, r.top + 1, button.left, r.bottom - 1};
  const RECT box_rc = box.to_rect();
  FillRect(hdc, &box_rc, back);
  draw_button_face(hdc, button, s.dropped, false);
  draw_down_arrow(hdc, button, s.dropped);
  const IRect text = box.inflate(-2, -2);
  if (s.focused && !s.dropped) fill_sys(hdc, text, COLOR_HIGHLIGHT);
  SetTextColor(hdc, s.focused && !s.dropped ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_color);
  draw_control_text(hwnd, hdc, selected_text(s), text.inflate(-1, 0), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                    IsWindowEnabled(hwnd));
  if (s.focused && !s.dropped) {
    const RECT focus = text.to_rect();
    DrawFocusRect(hdc, &focus);
  }
  EndPaint(hwnd, &ps);
}

// Repainted from the queue, after any repaint of the parent that would cover it.
void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Moves the selection by the user; the parent hears of it at once, as with a closed list.
void step_selection(HWND hwnd, ComboState& s, int to) {
  const int count = static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0));
  if (count <= 0) return;
  const int before = static_cast<int>(SendMessage(s.list, LB_GETCURSEL, 0, 0));
  // The empty list has already returned, so the upper bound is at least 0, as clamp requires.
  // Callers may pass an index just outside the list: Up on item 0 asks for -1, gets 0, and ends
  // without a notification.
  to = std::clamp(to, 0, count - 1);
  if (to == before) return;
  SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
  redraw(hwnd);
  notify_parent(hwnd, CBN_SELCHANGE);
}

POINT to_list(HWND hwnd, HWND list, LPARAM lParam) {
  // The casts keep the sign: with the mouse captured, a point left of or above the box has
  // negative coordinates, which LOWORD alone would turn into large positive ones.
  POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  ClientToScreen(hwnd, &p);
  ScreenToClient(list, &p);
  return p;
}

bool in_client(HWND hwnd, POINT p) { return client_irect(hwnd).contains(p.x, p.y); }

// How the drop ended. Keep leaves the list's selection where the loop put it; Cancel makes drop
// restore the one from before.
enum class DropEnd { Keep, Cancel };

// Runs until a choice or a cancel and moves only the list's own selection, without telling the
// parent; drop compares the selection before and after. If tracking_message returns anything but
// Input, the drop counts as cancelled.
DropEnd drop_loop(HWND hwnd, ComboState& s) {
  // Set once the mouse has touched the list. Until then a button release does not choose, so the
  // release of the click that opened the list leaves it open, while press, drag and release in one
  // movement picks an item.
  bool moved_in_list = false;
  MSG msg;
  while (tracking_message(msg, -1) == TrackResult::Input) {
    if (!IsWindow(hwnd)) return DropEnd::Cancel;
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      // Mouse messages arrive in the combo box's coordinates because it holds the capture, so they
      // are converted before the list is asked about them.
      const POINT p = to_list(hwnd, s.list, msg.lParam);
      const bool over_list = in_client(s.list, p);
      if (over_list && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONDOWN)) {
        const LRESULT item = SendMessage(s.list, kLbItemFromPoint, 0, MAKELPARAM(p.x, p.y));
        if (item >= 0) SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
        moved_in_list = moved_in_list || msg.message == WM_LBUTTONDOWN || item >= 0;
      }
      if (msg.message == WM_LBUTTONUP && over_list && moved_in_list) return DropEnd::Keep;
      if (msg.message == WM_LBUTTONDOWN && !over_list) {
        POINT own{static_cast<int16_t>(LOWORD(msg.lParam)), static_cast<int16_t>(HIWORD(msg.lParam))};
        RECT list_rect;
        GetWindowRect(s.list, &list_rect);
        POINT screen = p;
        ClientToScreen(s.list, &screen);
        // The point is outside the list's client area but inside its window rectangle, which
        // leaves its border and scroll bar.
        if (PtInRect(&list_rect, screen)) {
          // The list's own scroll bar: let it track, then carry on.
          const LPARAM at = MAKELPARAM(screen.x, screen.y);
          SendMessage(s.list, WM_NCLBUTTONDOWN, static_cast<WPARAM>(SendMessage(s.list, WM_NCHITTEST, 0, at)), at);
          // Tracking the scroll bar may have taken the capture away; without it the loop would
          // miss clicks outside the box.
          SetCapture(hwnd);
          continue;
        }
        // A second click on the box closes the list and keeps the selection; a click anywhere else
        // cancels.
        return in_client(hwnd, own) ? DropEnd::Keep : DropEnd::Cancel;
      }
      continue;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) continue;
    const int current = static_cast<int>(SendMessage(s.list, LB_GETCURSEL, 0, 0));
    const int count = static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0));
    switch (msg.wParam) {
      case VK_UP:
      case VK_DOWN:
        // Alt with an arrow closes the list, just as it opens it in on_key.
        if (msg.message == WM_SYSKEYDOWN) return DropEnd::Keep;
        if (count > 0)
          SendMessage(s.list, LB_SETCURSEL,
                      static_cast<WPARAM>(std::clamp(current + (msg.wParam == VK_UP ? -1 : 1), 0, count - 1)), 0);
        break;
      case VK_HOME: if (count > 0) SendMessage(s.list, LB_SETCURSEL, 0, 0); break;
      case VK_END: if (count > 0) SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(count - 1), 0); break;
      case VK_RETURN:
      case VK_F4:
      case VK_TAB: return DropEnd::Keep;
      case VK_ESCAPE: return DropEnd::Cancel;
      default: break;
    }
  }
  return DropEnd::Cancel;
}

void drop(HWND hwnd, ComboState& s) {
  if (s.dropped || !s.list) return;
  notify_parent(hwnd, CBN_DROPDOWN);
  // Read after CBN_DROPDOWN, because the parent may fill the list or change its selection in that
  // handler.
  const LRESULT before = SendMessage(s.list, LB_GETCURSEL, 0, 0);
  RECT r;
  GetWindowRect(hwnd, &r);
  const int rows = std::max<int>(1, static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0)));
  const int row_height = text_height(hwnd);
  // The room left for the list is the template's height less the closed box, but at least one row.
  // With a template of 100, a box of 22 and rows of 16 there are 78 pixels: three rows need 48 and
  // give a height of 50, while ten need 160 and are cut to 80, with width added for a scroll bar.
  const int room = std::max(row_height, s.open_height - (r.bottom - r.top));
  const int height = std::min(room, rows * row_height) + 2;
  // Borders, a little margin and the list's scroll bar beside the widest text.
  const int wanted = widest_item(hwnd, s.list) + 2 + 4 + (rows * row_height > room ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  const int width = std::max<int>(r.right - r.left, wanted);
  SetWindowPos(s.list, HWND_TOP, r.left, r.bottom, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (before != LB_ERR) SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(before), 0);
  s.dropped = true;
  redraw(hwnd);
  UpdateWindow(s.list);
  // The capture sends mouse input to the combo box even over the list or other windows, which
  // drop_loop relies on.
  SetCapture(hwnd);
  const DropEnd end = drop_loop(hwnd, s);
  // The window may have been destroyed during the loop, and its state with it, so s must not be
  // touched before this test.
  if (!IsWindow(hwnd)) return;
  if (GetCapture() == hwnd) ReleaseCapture();
  ShowWindow(s.list, SW_HIDE);
  s.dropped = false;
  // If nothing was selected before, this passes -1, which clears the selection again.
  if (end == DropEnd::Cancel) SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(before), 0);
  redraw(hwnd);
  // Checked after the restore, so a cancel sends nothing, and neither does choosing the same item
  // again.
  if (SendMessage(s.list, LB_GETCURSEL, 0, 0) != before) notify_parent(hwnd, CBN_SELCHANGE);
}

void on_key(HWND hwnd, ComboState& s, UINT msg, WPARAM key) {
  const bool alt = msg == WM_SYSKEYDOWN;
  if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
    drop(hwnd, s);
    return;
  }
  if (alt) return;
  const int current = static_cast<int>(SendMessage(s.list, LB_GETCURSEL, 0, 0));
  const int count = static_cast<int>(SendMessage(s.list, LB_GETCOUNT, 0, 0));
  switch (key) {
    // Without a selection, Up starts at item 0; Down gets there too, from -1 + 1.
    case VK_UP: case VK_LEFT: step_selection(hwnd, s, current < 0 ? 0 : current - 1); break;
    case VK_DOWN: case VK_RIGHT: step_selection(hwnd, s, current + 1); break;
    case VK_HOME: step_selection(hwnd, s, 0); break;
    case VK_END: step_selection(hwnd, s, count - 1); break;
    default: break;
  }
}

void on_char(HWND hwnd, ComboState& s, WPARAM ch) {
  // Control characters such as Enter, Tab and Escape are not search text.
  if (ch < 0x20) return;
  const char prefix[2] = {static_cast<char>(ch), 0};
  // The search starts after the current item and wraps round, so typing the same letter again
  // steps through the items that begin with it.
  const LRESULT found = SendMessage(s.list, LB_FINDSTRING, SendMessage(s.list, LB_GETCURSEL, 0, 0),
                                    reinterpret_cast<LPARAM>(prefix));
  if (found != LB_ERR) step_selection(hwnd, s, static_cast<int>(found));
}

LRESULT on_create(HWND hwnd, const CREATESTRUCT* cs) {
  ComboState& s = states().make(hwnd);
  // Taken from the creation data, because fit_closed_height below shrinks the window and the
  // template's height would be lost.
  s.open_height = cs ? cs->cy : 0;
  const DWORD sort = (window_style(hwnd) & CBS_SORT) ? LBS_SORT : 0;
  // A popup, so that the open list can reach beyond the parent's edges. It starts hidden at a
  // token size; drop sets the real position and size each time.
  s.list = CreateWindowEx(0, "LISTBOX", "", WS_POPUP | WS_BORDER | WS_VSCROLL | sort, 0, 0, 10, 10, GetParent(hwnd),
                          0, cs ? cs->hInstance : 0, nullptr);
  // Returning -1 from WM_CREATE makes the creation of the combo box fail.
  if (!s.list) return -1;
  fit_closed_height(hwnd);
  return 0;
}

// The CB_ messages that are the list's own LB_ messages under another number.
UINT list_message(UINT msg) {
  switch (msg) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_RESETCONTENT: return LB_RESETCONTENT;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_SETCURSEL: return LB_SETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_SELECTSTRING: return LB_SELECTSTRING;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    default: return 0;
  }
}

}  // namespace

LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (font_message(hwnd, msg, wParam, lParam, result)) {
    if (msg == WM_SETFONT) {
      // The list gets the same font, because drop computes its row height and width from the combo
      // box's font.
      SendMessage(state_of(hwnd).list, WM_SETFONT, wParam, 0);
      fit_closed_height(hwnd);
    }
    return result;
  }
  // A return of 0 means the message is not one for the list. The list's answer passes through
  // unchanged, and the parent is not notified here, so CBN_SELCHANGE stays reserved for the user's
  // choices.
  if (const UINT forwarded = list_message(msg)) {
    const LRESULT answer = SendMessage(state_of(hwnd).list, forwarded, wParam, lParam);
    InvalidateRect(hwnd, nullptr, FALSE);
    return answer;
  }
  switch (msg) {
    case WM_NCCREATE:
      // The usual resource form gives the combo box WS_VSCROLL meaning its list's bar; the box itself has none.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(window_style(hwnd) & ~(WS_VSCROLL | WS_HSCROLL)));
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CREATE: return on_create(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY:
      // The list may already be gone, for instance destroyed together with its owner, hence the
      // test.
      if (IsWindow(state_of(hwnd).list)) DestroyWindow(state_of(hwnd).list);
      return 0;
    case WM_NCDESTROY: states().erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: paint(hwnd); return 0;
    // paint covers the whole box itself, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    // Inside a dialog this keeps arrows and characters for the combo box, while Tab still moves to
    // the next control.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_GETTEXT: {
      if (!wParam || !lParam) return 0;
      const std::string text = selected_text(state_of(hwnd));
      // wParam counts the terminator: a buffer of 5 gets four characters and a zero, and the
      // result is 4. A size of 0 has returned above, as subtracting 1 would wrap round.
      const size_t n = std::min(static_cast<size_t>(wParam) - 1, text.size());
      text.copy(reinterpret_cast<char*>(lParam), n);
      reinterpret_cast<char*>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(selected_text(state_of(hwnd)).size());
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state_of(hwnd).focused = msg == WM_SETFOCUS;
      redraw(hwnd);
      notify_parent(hwnd, msg == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: redraw(hwnd); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The focus comes first, so that CBN_SETFOCUS reaches the parent before CBN_DROPDOWN.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      drop(hwnd, state_of(hwnd));
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      on_key(hwnd, state_of(hwnd), msg, wParam);
      return msg == WM_SYSKEYDOWN ? DefWindowProc(hwnd, msg, wParam, lParam) : 0;
    case WM_CHAR: on_char(hwnd, state_of(hwnd), wParam); return 0;
    case CB_SHOWDROPDOWN:
      if (wParam) drop(hwnd, state_of(hwnd));
      return TRUE;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
