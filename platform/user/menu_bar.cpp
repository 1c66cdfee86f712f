// The menu bar: layout in lines that wrap at the window's width, drawing with the highlighted item inverted,
// GetMenu, SetMenu and DrawMenuBar. The bar plugs into the non-client layout through its hooks.
#include "user/menu_bar.h"

#include <algorithm>

#include "user/menu_glyphs.h"
#include "user/menu_record.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/system_look.h"
#include "user/window_manager.h"

namespace {

// Height, painting, hit testing and item rectangles all come from lay_out, so they agree as long
// as they pass the same width. The non-client code reaches bar_height and paint_bar through the
// installed hooks, while other callers use menu_bar_layout. Rectangles start relative to the bar,
// are moved to window coordinates by the bar's corner, and to screen coordinates by the window's
// corner. Nothing is cached, so after changing a menu the caller has to call DrawMenuBar for the
// screen to follow.
constexpr int kItemPadding = 8;  // on each side of an item's text

// The id field holds the menu handle only for windows that are not children; a child's value must
// not be taken for a menu.
HMENU bar_menu_of(const Window& w) { return (w.style & WS_CHILD) ? 0 : w.id; }

// Item rectangles relative to the bar's top-left corner; returns the number of lines.
int lay_out(const Menu& menu, int width, std::vector<IRect>& rects) {
  const int line_h = GetSystemMetrics(SM_CYMENU);
  const HDC hdc = GetDC(0);
  // This is the font paint_bar selects as well, so measured widths match the drawn text.
  const HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  int x = 0, line = 0;
  size_t help_from = menu.items.size();
  rects.clear();
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const MenuItem& item = menu.items[i];
    int w = item.glyph != MenuGlyph::None ? GetSystemMetrics(SM_CXSIZE) : menu_text_width(hdc, item.text) + 2 * kItemPadding;
    if (item.separator()) w = kItemPadding;
    // An item wraps only when something already stands on the line, so one wider than the bar
    // still gets a line without leaving an empty one before it. At width 200, items of 90, 80 and
    // 60 put the third on the next line, since 170 + 60 exceeds 200.
    if ((x > 0 && x + w > width) || (x > 0 && (item.flags & (MF_MENUBARBREAK | MF_MENUBREAK)))) {
      ++line;
      x = 0;
    }
    if ((item.flags & MF_HELP) && help_from == menu.items.size()) help_from = i;
    rects.push_back({x, line * line_h, x + w, (line + 1) * line_h});
    x += w;
  }
  SelectObject(hdc, old);
  ReleaseDC(0, hdc);
  // Items from the first MF_HELP item on stand at the right end of their line.
  if (help_from < rects.size()) {
    // The last item's gap to the right edge moves the whole help group: at width 300, a box at 120
    // to 160 shifts by 140 to end at 300. Group items on earlier lines stay where they are.
    const int shift = width - rects.back().right;
    for (size_t i = help_from; i < rects.size(); ++i)
      if (shift > 0 && rects[i].top == rects.back().top) rects[i] = rects[i].offset(shift, 0);
  }
  // A menu without items still takes one line.
  return menu.items.empty() ? 1 : line + 1;
}

int bar_height(HWND hwnd, int width) {
  const Window* w = window_get(hwnd);
  const Menu* menu = w ? menu_get(bar_menu_of(*w)) : nullptr;
  if (!menu) return 0;
  std::vector<IRect> rects;
  // The last pixel row of the bar is the black line that divides it from the client area.
  return lay_out(*menu, width, rects) * GetSystemMetrics(SM_CYMENU);
}

void paint_item(HDC hdc, const MenuItem& item, const IRect& r) {
  const bool lit = item.flags & MF_HILITE;
  if (item.glyph == MenuGlyph::SystemBox) {
    draw_document_system_box(hdc, r);
    // The system box has no pressed picture, so highlighting inverts the finished drawing.
    if (lit) PatBlt(hdc, r.left, r.top, r.width(), r.height(), DSTINVERT);
    return;
  }
  if (item.glyph == MenuGlyph::RestoreBox) {
    draw_restore_box(hdc, r, lit);
    return;
  }
  if (item.separator()) return;
  if (lit) fill_sys_color(hdc, r, COLOR_HIGHLIGHT);
  SetTextColor(hdc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : (item.flags & MF_GRAYED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
  RECT tr = r.to_rect();
  DrawText(hdc, item.text.c_str(), -1, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void paint_bar(HWND hwnd, HDC hdc, const RECT& bar_rect) {
  const Window* w = window_get(hwnd);
  const Menu* menu = w ? menu_get(bar_menu_of(*w)) : nullptr;
  if (!menu) return;
  const IRect bar = IRect::from(bar_rect);
  fill_sys_color(hdc, {bar.left, bar.top, bar.right, bar.bottom - 1}, COLOR_MENU);
  fill_sys_color(hdc, {bar.left, bar.bottom - 1, bar.right, bar.bottom}, COLOR_WINDOWFRAME);
  std::vector<IRect> rects;
  lay_out(*menu, bar.width(), rects);
  SetBkMode(hdc, TRANSPARENT);
  const HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  // Each item is cut one pixel row short of the bar's bottom, or a highlighted item on the last
  // line would paint over the dividing line.
  for (size_t i = 0; i < rects.size(); ++i)
    paint_item(hdc, menu->items[i], rects[i].offset(bar.left, bar.top).intersect({bar.left, bar.top, bar.right, bar.bottom - 1}));
  SelectObject(hdc, old);
}

// Initialising this constant is what registers the two functions, during static initialisation; no
// other call is needed.
const bool kHooksInstalled = [] {
  menu_bar_hooks() = {bar_height, paint_bar};
  return true;
}();

}  // namespace

int menu_text_width(HDC hdc, const std::string& text) {
  RECT r{0, 0, 0, 0};
  DrawText(hdc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
  return r.right - r.left;
}

MenuBarLayout menu_bar_layout(HWND hwnd) {
  MenuBarLayout layout;
  const Window* w = window_get(hwnd);
  const Menu* menu = w ? menu_get(bar_menu_of(*w)) : nullptr;
  // A minimised window gets an empty layout, so no item can be hit.
  if (!menu || (w->style & WS_MINIMIZE)) return layout;
  layout.bar = frame_layout(*w).menu_bar;
  if (layout.bar.empty()) return layout;
  lay_out(*menu, layout.bar.width(), layout.items);
  for (IRect& r : layout.items) r = r.offset(layout.bar.left, layout.bar.top);
  return layout;
}

// The index found is also the item's position in the menu, because lay_out stores one rectangle
// per item, separators included. For a window at (100, 50), the screen point (130, 75) is tested
// as (30, 25).
int menu_bar_item_at(HWND hwnd, int sx, int sy) {
  const Window* w = window_get(hwnd);
  if (!w) return -1;
  const IRect wr = screen_window_rect(*w);
  const MenuBarLayout layout = menu_bar_layout(hwnd);
  for (size_t i = 0; i < layout.items.size(); ++i)
    if (layout.items[i].contains(sx - wr.left, sy - wr.top)) return static_cast<int>(i);
  return -1;
}

IRect menu_bar_item_screen_rect(HWND hwnd, int index) {
  const Window* w = window_get(hwnd);
  const MenuBarLayout layout = menu_bar_layout(hwnd);
  if (!w || index < 0 || index >= static_cast<int>(layout.items.size())) return {};
  const IRect wr = screen_window_rect(*w);
  return layout.items[index].offset(wr.left, wr.top);
}

void redraw_menu_bar(HWND hwnd) {
  const Window* w = window_get(hwnd);
  if (!w || !visible_chain(*w)) return;
  const IRect bar = frame_layout(*w).menu_bar;
  if (bar.empty()) return;
  const HDC hdc = GetWindowDC(hwnd);
  paint_bar(hwnd, hdc, bar.to_rect());
  ReleaseDC(hwnd, hdc);
}

// Only the window's reference is cleared; nothing is redrawn here. Children are skipped because
// their id could equal the handle by chance.
void menu_forget(HMENU menu) {
  user_state().windows.for_each([&](HWND, Window& w) {
    if (!(w.style & WS_CHILD) && w.id == menu) w.id = 0;
  });
}

extern "C" {

HMENU GetMenu(HWND hwnd) {
  const Window* w = window_get(hwnd);
  return w ? bar_menu_of(*w) : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = window_get(hwnd);
  // A zero menu is accepted and takes the bar away; a handle that names no menu is refused. The
  // previous menu is not destroyed and remains the caller's to destroy.
  if (!w || (w->style & WS_CHILD) || (menu && !menu_get(menu))) return FALSE;
  w->id = menu;
  frame_changed(*w);
  return TRUE;
}

void DrawMenuBar(HWND hwnd) {
  Window* w = window_get(hwnd);
  if (!w || (w->style & WS_CHILD)) return;
  // When the bar gained or lost a line the frame is laid out again, which also repaints it.
  const IRect client = frame_layout(*w).client.offset(w->rect.left, w->rect.top);
  // A second line moves the top of the client area down by SM_CYMENU, so the fresh rectangle
  // differs from the stored one and the cheap redraw is not enough.
  if (client == w->client) redraw_menu_bar(hwnd);
  else frame_changed(*w);
}

}  // extern "C"
