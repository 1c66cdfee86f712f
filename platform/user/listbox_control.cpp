// The list box control (single selection): sorted or unsorted strings with item data, selection by mouse, drag
// and keys, type-ahead by first letter, the window scroll bar, LB_DIR, and LBN_ notifications when LBS_NOTIFY.
// Programmatic changes (LB_SETCURSEL) never notify; only the user's choices do.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "user/control_common.h"
#include "user/dir_list.h"

namespace {

// Keeps one ListState per window and routes each message through ListBoxWndProc to a small helper.
// Changes to the items go through insert, erase or the reset case, which correct the selection and
// then call update_scroll_bar, the place where the top index is clamped. Selection changes by
// mouse, keys or message meet in select, whose by_user flag decides whether the parent hears of
// them at once. Painting only reads the state, so a change becomes visible through redraw.
struct Item {
  std::string text;
  LPARAM data = 0;
};

// Indexes refer to positions in items, so inserting or erasing must shift selected; -1 means no
// selection.
struct ListState {
  std::vector<Item> items;
  int selected = -1;
  // First item drawn; update_scroll_bar keeps it between 0 and the last position that still fills
  // the window.
  int top = 0;
  bool focused = false;
  bool dragging = false;
  // Selection when the button went down, compared on release to decide whether the drag changed
  // anything.
  int selected_at_press = -1;
};

ControlStore<ListState>& states() {
  static ControlStore<ListState> store;
  return store;
}

// Makes the record on first use, so a message that arrives before WM_CREATE still finds a state.
ListState& state_of(HWND hwnd) {
  ListState* s = states().get(hwnd);
  return s ? *s : states().make(hwnd);
}

int count(const ListState& s) { return static_cast<int>(s.items.size()); }
bool notifies(HWND hwnd) { return window_style(hwnd) & LBS_NOTIFY; }

int item_height(HWND hwnd) {
  const HDC hdc = GetDC(hwnd);
  const HFONT font = control_font(hwnd);
  const HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  // At least 1, because callers divide by this height.
  return std::max<int>(1, tm.tmHeight);
}

// Counts whole rows only: a height of 100 with 16-pixel items gives 6, though paint also draws the
// partly visible seventh. The minimum of 1 keeps the paging and scrolling sums meaningful in a
// tiny window.
int visible_rows(HWND hwnd) { return std::max(1, client_irect(hwnd).height() / item_height(hwnd)); }

// The scroll bar shows only when there are more items than rows, as the classic list box does.
void update_scroll_bar(HWND hwnd, ListState& s) {
  // With 10 items and 6 rows the last top is 4, showing items 4 to 9. When everything fits it is
  // 0, which also pulls a scrolled list back to its start.
  const int last_top = std::max(0, count(s) - visible_rows(hwnd));
  s.top = std::clamp(s.top, 0, last_top);
  // A list without the scroll bar style and with nothing to scroll is left alone; top has already
  // been clamped by then.
  if (!(window_style(hwnd) & WS_VSCROLL) && last_top == 0) return;
  SetScrollRange(hwnd, SB_VERT, 0, last_top, FALSE);
  SetScrollPos(hwnd, SB_VERT, s.top, TRUE);
}

void redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// Callers may pass a top outside the range, since update_scroll_bar clamps it. Comparing
// afterwards avoids a repaint when, for example, line up at the first item asks for -1 and gets 0
// again.
void set_top(HWND hwnd, ListState& s, int top) {
  const int before = s.top;
  s.top = top;
  update_scroll_bar(hwnd, s);
  if (s.top != before) redraw(hwnd);
}

// Scrolls by the least amount: with 6 rows and top 0, index 8 gives top 3, so the item lands on
// the last full row. An index of -1 leaves the view where it is.
void scroll_into_view(HWND hwnd, ListState& s, int index) {
  if (index < 0) return;
  const int rows = visible_rows(hwnd);
  if (index < s.top) set_top(hwnd, s, index);
  else if (index >= s.top + rows) set_top(hwnd, s, index - rows + 1);
}

// Changes the selection; a change made by the user tells the parent when the list notifies.
void select(HWND hwnd, ListState& s, int index, bool by_user) {
  // An index outside the list clears the selection instead of failing.
  index = (index >= 0 && index < count(s)) ? index : -1;
  if (index == s.selected) return;
  // Stored before the parent is notified, so a parent that asks for the selection in its handler
  // gets the new one.
  s.selected = index;
  scroll_into_view(hwnd, s, index);
  redraw(hwnd);
  if (by_user && notifies(hwnd)) notify_parent(hwnd, LBN_SELCHANGE);
}

int compare(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()); }

// Returns the position where the item landed. With sort the given index is ignored; without it, -1
// appends and other positions outside 0 to count give LB_ERR. Null text is stored as an empty
// string.
int insert(HWND hwnd, ListState& s, int index, LPCSTR text, bool sort) {
  Item item{text ? text : "", 0};
  if (sort) {
    index = 0;
    while (index < count(s) && compare(s.items[static_cast<size_t>(index)].text, item.text) <= 0) ++index;
  } else if (index < 0 || index > count(s)) {
    if (index != -1) return LB_ERR;
    index = count(s);
  }
  s.items.insert(s.items.begin() + index, std::move(item));
  // Keeps the same item selected when one is put at or before it; -1 is never shifted, as index is
  // at least 0 here.
  if (s.selected >= index) ++s.selected;
  update_scroll_bar(hwnd, s);
  redraw(hwnd);
  return index;
}

// Returns the number of items left. Erasing the selected item clears the selection without a
// notification; erasing item 2 while 4 is selected moves the selection to 3, the same item.
int erase(HWND hwnd, ListState& s, int index) {
  if (index < 0 || index >= count(s)) return LB_ERR;
  s.items.erase(s.items.begin() + index);
  if (s.selected == index) s.selected = -1;
  else if (s.selected > index) --s.selected;
  update_scroll_bar(hwnd, s);
  redraw(hwnd);
  return count(s);
}

// Case-insensitive search that starts after the given item and wraps around. With 5 items and
// after 3 it tries 4, 0, 1, 2 and then 3, so the starting item is found again only if no other
// matches. An after outside the list starts at 0.
int find_prefix(const ListState& s, int after, LPCSTR prefix) {
  if (!prefix) return LB_ERR;
  const size_t length = std::strlen(prefix);
  const int n = count(s);
  const int start = (after < 0 || after >= n) ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    if (strncasecmp(s.items[static_cast<size_t>(i)].text.c_str(), prefix, length) == 0) return i;
  }
  return LB_ERR;
}

int index_at(HWND hwnd, const ListState& s, int y) {
  // Division rounds toward zero, so without this test a point just above the window would hit the
  // top row.
  if (y < 0) return -1;
  const int index = s.top + y / item_height(hwnd);
  return index < count(s) ? index : -1;
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC hdc = BeginPaint(hwnd, &ps);
  const ListState& s = state_of(hwnd);
  const IRect r = client_irect(hwnd);
  // Called before the text colour is read, so that a colour set on the device context by this call
  // is the one used for enabled items.
  const HBRUSH back = control_colors(hwnd, hdc, CTLCOLOR_LISTBOX);
  const COLORREF text_color = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
  const RECT all = r.to_rect();
  // Fills the whole client area, because WM_ERASEBKGND is answered without erasing.
  FillRect(hdc, &all, back);
  const int h = item_height(hwnd);
  for (int i = s.top; i < count(s) && (i - s.top) * h < r.height(); ++i) {
    const IRect row{r.left, r.top + (i - s.top) * h, r.right, r.top + (i - s.top + 1) * h};
    const bool selected = i == s.selected;
    if (selected) fill_sys(hdc, row, COLOR_HIGHLIGHT);
    SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_color);
    draw_control_text(hwnd, hdc, s.items[static_cast<size_t>(i)].text, row.inflate(-2, 0),
                      DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS, true);
    if (selected && s.focused) {
      const RECT focus = row.to_rect();
      DrawFocusRect(hdc, &focus);
    }
  }
  EndPaint(hwnd, &ps);
}

// Works out a wanted index, which may lie outside the list, and clamps it at the end. With no
// selection the arrow keys choose the first item.
void on_key(HWND hwnd, ListState& s, WPARAM key) {
  const int rows = visible_rows(hwnd), last = count(s) - 1;
  if (last < 0) return;
  const int current = s.selected;
  int next;
  switch (key) {
    case VK_UP: case VK_LEFT: next = current < 0 ? 0 : current - 1; break;
    case VK_DOWN: case VK_RIGHT: next = current < 0 ? 0 : current + 1; break;
    // Pages overlap by one row: with 8 rows, page up from item 10 goes to 3. Without a selection
    // the result is negative and clamps to 0.
    case VK_PRIOR: next = current - (rows - 1); break;
    case VK_NEXT: next = (current < 0 ? 0 : current) + (rows - 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = last; break;
    default: return;
  }
  select(hwnd, s, std::clamp(next, 0, last), true);
}

void on_char(HWND hwnd, ListState& s, WPARAM ch) {
  // Control characters such as Enter, Tab and Backspace do not search.
  if (ch < 0x20) return;
  const char prefix[2] = {static_cast<char>(ch), 0};
  // Searching from the selection makes repeated presses of a letter step through the items that
  // begin with it.
  const int found = find_prefix(s, s.selected, prefix);
  if (found != LB_ERR) select(hwnd, s, found, true);
}

void on_scroll(HWND hwnd, ListState& s, WPARAM code, LPARAM lParam) {
  const int rows = visible_rows(hwnd);
  switch (code) {
    case SB_LINEUP: set_top(hwnd, s, s.top - 1); break;
    case SB_LINEDOWN: set_top(hwnd, s, s.top + 1); break;
    case SB_PAGEUP: set_top(hwnd, s, s.top - std::max(1, rows - 1)); break;
    case SB_PAGEDOWN: set_top(hwnd, s, s.top + std::max(1, rows - 1)); break;
    case SB_TOP: set_top(hwnd, s, 0); break;
    // The count is past the last valid top; set_top clamps it.
    case SB_BOTTOM: set_top(hwnd, s, count(s)); break;
    case SB_THUMBTRACK:
    // The thumb position travels in the low word of lParam, where a 16-bit program expects it.
    case SB_THUMBPOSITION: set_top(hwnd, s, static_cast<int16_t>(LOWORD(lParam))); break;
    default: break;
  }
}

// Pressing and dragging select without notifying; the release compares with the selection at the
// press and sends at most one LBN_SELCHANGE. Dragging from item 2 to 5 and back to 2 therefore
// sends none.
void on_mouse(HWND hwnd, ListState& s, UINT msg, LPARAM lParam) {
  const int y = static_cast<int16_t>(HIWORD(lParam));
  switch (msg) {
    case WM_LBUTTONDOWN:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      s.selected_at_press = s.selected;
      s.dragging = true;
      // Capture keeps the moves coming once the pointer leaves the window, which scrolling by
      // dragging depends on.
      SetCapture(hwnd);
      if (index_at(hwnd, s, y) >= 0) select(hwnd, s, index_at(hwnd, s, y), false);
      break;
    case WM_MOUSEMOVE: {
      if (!s.dragging) return;
      // Dragging above or below the list scrolls it one item at a time.
      const int height = client_irect(hwnd).height();
      if (y < 0) select(hwnd, s, std::max(0, s.top - 1), false);
      else if (y >= height) select(hwnd, s, std::min(count(s) - 1, s.top + visible_rows(hwnd)), false);
      else if (index_at(hwnd, s, y) >= 0) select(hwnd, s, index_at(hwnd, s, y), false);
      break;
    }
    case WM_LBUTTONUP:
      if (!s.dragging) return;
      s.dragging = false;
      // Releases only its own capture, as another window may have taken it during the drag.
      if (GetCapture() == hwnd) ReleaseCapture();
      if (s.selected != s.selected_at_press && notifies(hwnd)) notify_parent(hwnd, LBN_SELCHANGE);
      break;
    case WM_LBUTTONDBLCLK:
      // A double click on the empty space below the items is ignored.
      if (index_at(hwnd, s, y) < 0) return;
      // The first click has normally selected the item already, so this changes nothing and only
      // LBN_DBLCLK follows. Dragging is not started, so the next button release is ignored.
      select(hwnd, s, index_at(hwnd, s, y), true);
      if (notifies(hwnd)) notify_parent(hwnd, LBN_DBLCLK);
      break;
    default: break;
  }
}

// The message carries no buffer size: the caller must provide room for the text and its
// terminator, having asked LB_GETTEXTLEN. The returned length excludes the terminator.
LRESULT copy_text(const ListState& s, WPARAM index, LPARAM buffer) {
  if (static_cast<int>(index) < 0 || static_cast<int>(index) >= count(s) || !buffer) return LB_ERR;
  const std::string& text = s.items[index].text;
  std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

// Returns the position given to the entry inserted last, or LB_ERR when the listing is empty.
// Existing items stay.
LRESULT list_directory(HWND hwnd, ListState& s, UINT flags, LPCSTR pattern) {
  LRESULT last = LB_ERR;
  for (const std::string& entry : directory_listing(pattern ? pattern : "*.*", flags))
    last = insert(hwnd, s, -1, entry.c_str(), window_style(hwnd) & LBS_SORT);
  return last;
}

}  // namespace

LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (font_message(hwnd, msg, wParam, lParam, result)) {
    // A new font changes the row height, and with it the number of rows and the last valid top.
    if (msg == WM_SETFONT) update_scroll_bar(hwnd, state_of(hwnd));
    return result;
  }
  // Sign extension turns a low word of 0xFFFF into -1, which the helpers read as append, no
  // selection or search from the start.
  const int index = static_cast<int>(static_cast<int16_t>(LOWORD(wParam)));
  switch (msg) {
    case WM_CREATE:
      states().make(hwnd);
      update_scroll_bar(hwnd, state_of(hwnd));
      return 0;
    // Dropped only at the final message, so that messages sent during destruction still find the
    // state.
    case WM_NCDESTROY: states().erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: update_scroll_bar(hwnd, state_of(hwnd)); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state_of(hwnd).focused = msg == WM_SETFOCUS;
      // The focus rectangle is drawn only while focused is set, so either change needs a repaint.
      redraw(hwnd);
      if (notifies(hwnd)) notify_parent(hwnd, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: redraw(hwnd); return 0;
    case WM_KEYDOWN: on_key(hwnd, state_of(hwnd), wParam); return 0;
    case WM_CHAR: on_char(hwnd, state_of(hwnd), wParam); return 0;
    case WM_VSCROLL: on_scroll(hwnd, state_of(hwnd), wParam, lParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: on_mouse(hwnd, state_of(hwnd), msg, lParam); return 0;
    case LB_ADDSTRING:
      return insert(hwnd, state_of(hwnd), -1, reinterpret_cast<LPCSTR>(lParam), window_style(hwnd) & LBS_SORT);
    case LB_INSERTSTRING: return insert(hwnd, state_of(hwnd), index, reinterpret_cast<LPCSTR>(lParam), false);
    case LB_DELETESTRING: return erase(hwnd, state_of(hwnd), index);
    case LB_RESETCONTENT: {
      ListState& s = state_of(hwnd);
      s.items.clear();
      s.selected = -1;
      s.top = 0;
      update_scroll_bar(hwnd, s);
      redraw(hwnd);
      return 0;
    }
    case LB_GETCOUNT: return count(state_of(hwnd));
    case LB_GETCURSEL: return state_of(hwnd).selected < 0 ? LB_ERR : state_of(hwnd).selected;
    case LB_SETCURSEL: {
      ListState& s = state_of(hwnd);
      // An index of -1 clears the selection, yet the answer is still LB_ERR, as for an index out
      // of range.
      select(hwnd, s, index, false);
      return (index >= 0 && index < count(s)) ? index : LB_ERR;
    }
    case LB_GETTEXT: return copy_text(state_of(hwnd), static_cast<WPARAM>(index), lParam);
    case LB_GETTEXTLEN: {
      const ListState& s = state_of(hwnd);
      return (index >= 0 && index < count(s)) ? static_cast<LRESULT>(s.items[static_cast<size_t>(index)].text.size()) : LB_ERR;
    }
    case LB_FINDSTRING: return find_prefix(state_of(hwnd), index, reinterpret_cast<LPCSTR>(lParam));
    case LB_SELECTSTRING: {
      ListState& s = state_of(hwnd);
      const int found = find_prefix(s, index, reinterpret_cast<LPCSTR>(lParam));
      if (found != LB_ERR) select(hwnd, s, found, false);
      return found;
    }
    case LB_DIR: return list_directory(hwnd, state_of(hwnd), static_cast<UINT>(wParam), reinterpret_cast<LPCSTR>(lParam));
    case LB_GETTOPINDEX: return state_of(hwnd).top;
    case LB_SETTOPINDEX: set_top(hwnd, state_of(hwnd), index); return 0;
    case LB_GETITEMDATA: {
      const ListState& s = state_of(hwnd);
      return (index >= 0 && index < count(s)) ? s.items[static_cast<size_t>(index)].data : LB_ERR;
    }
    case LB_SETITEMDATA: {
      ListState& s = state_of(hwnd);
      if (index < 0 || index >= count(s)) return LB_ERR;
      s.items[static_cast<size_t>(index)].data = lParam;
      return 0;
    }
    case kLbItemFromPoint: return index_at(hwnd, state_of(hwnd), static_cast<int16_t>(HIWORD(lParam)));
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
