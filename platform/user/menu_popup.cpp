// Popup menus: layout in one column (a check-mark margin, the text, the accelerator after a tab, a submenu
// arrow) and the system window class "#32768" that draws one. Grayed items are drawn in the gray text colour.
#include "user/menu_popup.h"

#include <algorithm>

#include "gdi/screen.h"
#include "user/menu_bar.h"
#include "user/menu_glyphs.h"
#include "user/menu_record.h"
#include "user/system_look.h"
#include "user/window_classes.h"
#include "user/window_record.h"

namespace {

// Measures a popup menu, shows it in a window of its own and finds the item under a point. All
// three rely on popup_layout, which works out the geometry afresh from the menu at each call, so
// the window's size, the painted rows and the hit test agree as long as the menu stays unchanged.
// The window itself holds just the menu handle and the selected index in its window words. Both
// must be written before the first paint, because painting reads them.
constexpr char kPopupClass[] = "#32768";
constexpr int kCheckMargin = 16, kArrowMargin = 16, kTabGap = 16, kSeparatorHeight = 8;
// Window words of a popup window: the menu it shows and the selected item.
constexpr int kMenuWord = 0, kSelectedWord = 2;

std::string label_of(const std::string& text) { return text.substr(0, text.find('\t')); }
// Only the first tab splits the text. The npos test is needed because npos + 1 wraps to 0, which
// would return the whole text as its own accelerator.
std::string accelerator_of(const std::string& text) {
  const size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

void paint_popup(HWND hwnd, HDC hdc) {
  const HMENU handle = GetWindowWord(hwnd, kMenuWord);
  // The window word is unsigned, so a stored 0xFFFF has to be sign-extended to give -1, which
  // matches no item.
  const int selected = static_cast<int16_t>(GetWindowWord(hwnd, kSelectedWord));
  const Menu* menu = menu_get(handle);
  if (!menu) return;
  const PopupLayout layout = popup_layout(handle);
  SetBkMode(hdc, TRANSPARENT);
  const HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  for (size_t i = 0; i < layout.items.size() && i < menu->items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    const IRect r = layout.items[i];
    if (item.separator()) {
      const int y = (r.top + r.bottom) / 2;
      fill_sys_color(hdc, {r.left, y, r.right, y + 1}, COLOR_MENUTEXT);
      continue;
    }
    const bool lit = static_cast<int>(i) == selected;
    // Each row fills its own background because a change of selection invalidates the window
    // without erasing it; otherwise the old highlight would stay.
    fill_sys_color(hdc, r, lit ? COLOR_HIGHLIGHT : COLOR_MENU);
    const COLORREF ink = GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : (item.flags & MF_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
    SetTextColor(hdc, ink);
    RECT tr = IRect{r.left + kCheckMargin, r.top, r.right, r.bottom}.to_rect();
    DrawText(hdc, label_of(item.text).c_str(), -1, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    const std::string accelerator = accelerator_of(item.text);
    if (!accelerator.empty()) {
      RECT ar = IRect{layout.accelerator_x, r.top, r.right, r.bottom}.to_rect();
      DrawText(hdc, accelerator.c_str(), -1, &ar, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    const int mid = (r.top + r.bottom) / 2;
    if (item.flags & MF_CHECKED) draw_check_mark(hdc, r.left + 4, mid - 5, ink);
    if (item.popup()) draw_submenu_arrow(hdc, r.right - kArrowMargin + 6, mid - 3, ink);
  }
  SelectObject(hdc, old);
}

LRESULT CALLBACK PopupMenuWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC hdc = BeginPaint(hwnd, &ps);
      paint_popup(hwnd, hdc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(static_cast<HDC>(wParam), &r, sys_color_brush(COLOR_MENU));
      return 1;
    }
    // A click on the popup must not take the activation away from the window that owns the menu.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

bool register_popup_class() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupMenuWndProc;
    // Room for two 16-bit window words, at offsets 0 and 2.
    wc.cbWndExtra = 4;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kPopupClass;
    return register_system_class(wc);
  }();
  return registered;
}

}  // namespace

PopupLayout popup_layout(HMENU handle) {
  PopupLayout layout;
  const Menu* menu = menu_get(handle);
  if (!menu) return layout;
  const HDC hdc = GetDC(0);
  const HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  int label_w = 0, accel_w = 0;
  for (const MenuItem& item : menu->items) {
    if (item.separator()) continue;
    label_w = std::max(label_w, menu_text_width(hdc, label_of(item.text)));
    accel_w = std::max(accel_w, menu_text_width(hdc, accelerator_of(item.text)));
  }
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  // With a widest label of 60 and a widest accelerator of 40, the accelerators start at 16 + 60 +
  // 16 = 92 and the width is 92 + 40 + 16 = 148.
  layout.accelerator_x = kCheckMargin + label_w + kTabGap;
  layout.width = layout.accelerator_x + accel_w + kArrowMargin;
  const int row = GetSystemMetrics(SM_CYMENU);
  int y = 0;
  // Separators get a rectangle too, so an index into the layout is also the index into the menu.
  for (const MenuItem& item : menu->items) {
    const int h = item.separator() ? kSeparatorHeight : row;
    layout.items.push_back({0, y, layout.width, y + h});
    y += h;
  }
  layout.height = std::max(y, 2);
  return layout;
}

HWND popup_window_create(HWND owner, HMENU menu, int x, int y) {
  if (!register_popup_class()) return 0;
  const PopupLayout layout = popup_layout(menu);
  const int border = GetSystemMetrics(SM_CXBORDER);
  const int w = layout.width + 2 * border, h = layout.height + 2 * border;
  const Surface& screen = screen_surface();
  // The min pulls the popup back from the far edge, and the max then wins for one larger than the
  // screen. On a screen 640 wide, x = 600 with w = 100 becomes 540; with w = 700 it becomes -60
  // and then 0.
  x = std::max(0, std::min(x, screen.width - w));
  y = std::max(0, std::min(y, screen.height - h));
  // Created without WS_VISIBLE, so that the menu and the selection are stored before SetWindowPos
  // shows the window.
  const HWND popup = CreateWindowEx(0, kPopupClass, "", WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS, x, y, w, h, owner, 0, 0, nullptr);
  if (!popup) return 0;
  SetWindowWord(popup, kMenuWord, menu);
  SetWindowWord(popup, kSelectedWord, static_cast<WORD>(-1));
  SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(popup);
  return popup;
}

void popup_window_select(HWND popup, int index) {
  if (static_cast<int16_t>(GetWindowWord(popup, kSelectedWord)) == index) return;
  SetWindowWord(popup, kSelectedWord, static_cast<WORD>(index));
  InvalidateRect(popup, nullptr, FALSE);
  UpdateWindow(popup);
}

// Points on the border lie outside the client area and give -1. A separator's index is returned
// like that of other items, so callers must deal with it.
int popup_item_at(HWND popup, int sx, int sy) {
  const Window* w = window_get(popup);
  if (!w) return -1;
  const IRect client = screen_client_rect(*w);
  if (!client.contains(sx, sy)) return -1;
  const PopupLayout layout = popup_layout(GetWindowWord(popup, kMenuWord));
  for (size_t i = 0; i < layout.items.size(); ++i)
    if (layout.items[i].contains(sx - client.left, sy - client.top)) return static_cast<int>(i);
  return -1;
}
