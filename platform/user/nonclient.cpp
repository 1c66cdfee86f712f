// Layout, hit testing and drawing of the non-client area in the classic style: black frame lines, a gray sizing
// frame, a blue caption while active, gray 3-D boxes and scroll bars with black arrows.
#include "user/nonclient.h"

#include <algorithm>

#include "user/system_look.h"

namespace {

// WS_CAPTION combines WS_BORDER and WS_DLGFRAME, so both bits must be set; testing for a nonzero
// result would take a plain border for a caption.
bool has_caption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }
bool has_dialog_frame(const Window& w) {
  return ((w.style & WS_CAPTION) == WS_DLGFRAME) || (w.ex_style & WS_EX_DLGMODALFRAME);
}

void fill(HDC hdc, const IRect& r, int sys_color) {
  const RECT rc = r.to_rect();
  FillRect(hdc, &rc, sys_color_brush(sys_color));
}

// The brush is created for this one fill and must be deleted here, unlike the system colour
// brushes used by `fill`.
void fill_rgb(HDC hdc, const IRect& r, COLORREF c) {
  const RECT rc = r.to_rect();
  HBRUSH b = CreateSolidBrush(c);
  FillRect(hdc, &rc, b);
  DeleteObject(b);
}

void frame(HDC hdc, const IRect& r) {
  const RECT rc = r.to_rect();
  FrameRect(hdc, &rc, sys_color_brush(COLOR_WINDOWFRAME));
}

// A raised gray button face: white top-left, gray shadow bottom-right (two pixels), like the classic boxes.
void raised_box(HDC hdc, const IRect& r, bool pressed) {
  fill(hdc, r, COLOR_BTNFACE);
  if (pressed) {
    fill(hdc, {r.left, r.top, r.right, r.top + 1}, COLOR_BTNSHADOW);
    fill(hdc, {r.left, r.top, r.left + 1, r.bottom}, COLOR_BTNSHADOW);
    return;
  }
  // The highlight stops one pixel short of the right and bottom ends, leaving those corners to the
  // shadow.
  fill(hdc, {r.left, r.top, r.right - 1, r.top + 1}, COLOR_BTNHIGHLIGHT);
  fill(hdc, {r.left, r.top, r.left + 1, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
  fill(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, COLOR_BTNSHADOW);
  fill(hdc, {r.right - 1, r.top, r.right, r.bottom}, COLOR_BTNSHADOW);
  // The second shadow line lies inside the first and starts one pixel in, so the left highlight
  // survives. In a 10 by 10 box it covers row 8 from column 1 to 8.
  fill(hdc, {r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
  fill(hdc, {r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, COLOR_BTNSHADOW);
}

enum class Arrow { Up, Down, Left, Right };

// A solid black triangle centred in r, pointing the given way.
void arrow(HDC hdc, const IRect& r, Arrow dir, int size, int shift = 0) {
  // `shift` moves the arrow right and down by the same amount, which makes a pressed button's
  // arrow appear to sink.
  const int cx = (r.left + r.right) / 2 + shift, cy = (r.top + r.bottom) / 2 + shift;
  // Line i is 2i + 1 pixels long and starts from the tip, so size 4 draws lines of 1, 3, 5 and 7
  // pixels.
  for (int i = 0; i < size; ++i) {
    IRect line;
    switch (dir) {
      case Arrow::Up: line = {cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}; break;
      case Arrow::Down: line = {cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1}; break;
      case Arrow::Left: line = {cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}; break;
      case Arrow::Right: line = {cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1}; break;
    }
    fill(hdc, line, COLOR_BTNTEXT);
  }
}

void paint_caption(HDC hdc, const Window& w, const FrameLayout& f) {
  const bool active = w.caption_active;
  // The last row of the caption rectangle is the black line between the bar and what lies below
  // it, so the coloured bar ends one row earlier.
  IRect bar = f.caption;
  bar.bottom -= 1;
  fill(hdc, {f.caption.left, bar.bottom, f.caption.right, f.caption.bottom}, COLOR_WINDOWFRAME);
  fill(hdc, bar, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  IRect text_area = bar;
  if (!f.system_box.empty()) {
    const IRect box{f.system_box.left, f.system_box.top, f.system_box.right - 1, f.system_box.bottom - 1};
    fill(hdc, box, COLOR_BTNFACE);
    fill(hdc, {box.right, box.top, box.right + 1, box.bottom}, COLOR_WINDOWFRAME);
    // The bar of the system-menu box: white with a dark shadow, as on the classic box.
    const int mid = (box.top + box.bottom) / 2;
    fill(hdc, {box.left + 3, mid - 1, box.right - 2, mid + 2}, COLOR_BTNSHADOW);
    fill(hdc, {box.left + 2, mid - 2, box.right - 3, mid + 1}, COLOR_BTNHIGHLIGHT);
    frame(hdc, {box.left + 2, mid - 2, box.right - 2, mid + 2});
    text_area.left = f.system_box.right;
  }
  // Each box present pulls the right end of the text area in to its own left edge, so the title is
  // centred in the space left between the boxes, not in the whole window.
  for (const IRect* r : {&f.maximize_box, &f.minimize_box}) {
    if (r->empty()) continue;
    const IRect box{r->left + 1, r->top, r->right, r->bottom - 1};
    fill(hdc, {r->left, r->top, r->left + 1, r->bottom - 1}, COLOR_WINDOWFRAME);
    raised_box(hdc, box, false);
    // The loop walks pointers to the layout's own members, so comparing addresses tells which box
    // is being drawn.
    if (r == &f.minimize_box) {
      arrow(hdc, box, Arrow::Down, 4);
    } else if (w.style & WS_MAXIMIZE) {
      arrow(hdc, box.offset(0, -3), Arrow::Up, 3);
      arrow(hdc, box.offset(0, 3), Arrow::Down, 3);
    } else {
      arrow(hdc, box, Arrow::Up, 4);
    }
    text_area.right = std::min(text_area.right, r->left);
  }
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  // The previous font is selected again afterwards, so the caller's device context keeps its own.
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  RECT tr = text_area.to_rect();
  DrawText(hdc, w.text.c_str(), -1, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(hdc, old);
}

void paint_frame(HDC hdc, const Window& w, const FrameLayout& f) {
  const IRect all{0, 0, w.rect.width(), w.rect.height()};
  if (f.edge == 0) return;
  frame(hdc, all);
  // An edge of one pixel is just the black line already drawn; the coloured band and inner line
  // below need a wider frame.
  if (f.edge == 1) return;
  const bool thick = w.style & WS_THICKFRAME;
  const int colour = thick ? (w.caption_active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                           : (w.caption_active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  // The band is `edge - 2` wide because a black line takes one pixel on each side of it. With an
  // edge of 4, column 0 is black, columns 1 and 2 are coloured and column 3 is the inner line.
  const IRect inner = all.inflate(-1, -1);
  fill(hdc, {inner.left, inner.top, inner.right, inner.top + f.edge - 2}, colour);
  fill(hdc, {inner.left, inner.bottom - (f.edge - 2), inner.right, inner.bottom}, colour);
  fill(hdc, {inner.left, inner.top, inner.left + f.edge - 2, inner.bottom}, colour);
  fill(hdc, {inner.right - (f.edge - 2), inner.top, inner.right, inner.bottom}, colour);
  frame(hdc, all.inflate(-(f.edge - 1), -(f.edge - 1)));
  if (thick) {
    // The notches that mark where the corners of a sizing frame begin.
    const int n = GetSystemMetrics(SM_CYCAPTION) + f.edge - 1;
    const int W = all.right, H = all.bottom;
    for (int x : {n, W - n - 1}) {
      fill(hdc, {x, 0, x + 1, f.edge}, COLOR_WINDOWFRAME);
      fill(hdc, {x, H - f.edge, x + 1, H}, COLOR_WINDOWFRAME);
    }
    for (int y : {n, H - n - 1}) {
      fill(hdc, {0, y, f.edge, y + 1}, COLOR_WINDOWFRAME);
      fill(hdc, {W - f.edge, y, W, y + 1}, COLOR_WINDOWFRAME);
    }
  }
}

}  // namespace

// The hooks are tested before they are called, so layout and painting also work while none are
// set; a window then simply has no menu bar.
MenuBarHooks& menu_bar_hooks() {
  static MenuBarHooks hooks;
  return hooks;
}

// Rectangles are relative to the window's top-left corner, and parts the window lacks keep their
// default value. Painting, hit testing and scroll geometry all take their positions from here,
// which keeps what is drawn and what is clicked in step.
FrameLayout frame_layout(const Window& w, int width, int height) {
  FrameLayout f;
  if (w.style & WS_MINIMIZE) {
    f.client = {0, 0, width, height};
    return f;
  }
  // The widest claim wins: a sizing frame hides a dialog frame, and a dialog frame hides a plain
  // border.
  if (w.style & WS_THICKFRAME) f.edge = GetSystemMetrics(SM_CXFRAME);
  else if (has_dialog_frame(w)) f.edge = GetSystemMetrics(SM_CXDLGFRAME);
  else if (w.style & WS_BORDER) f.edge = GetSystemMetrics(SM_CXBORDER);
  int top = f.edge;
  if (has_caption(w.style)) {
    const int h = GetSystemMetrics(SM_CYCAPTION) - 1;  // the bar and the black line beneath it
    f.caption = {f.edge, top, width - f.edge, top + h};
    const int box = GetSystemMetrics(SM_CXSIZE) + 1;  // a box and its black separator line
    if (w.style & WS_SYSMENU) f.system_box = {f.caption.left, top, f.caption.left + box, top + h};
    // Boxes are placed from the right edge inwards, so a minimize box without a maximize box takes
    // the corner place.
    int right = f.caption.right;
    if (w.style & WS_MAXIMIZEBOX) {
      f.maximize_box = {right - box, top, right, top + h};
      right -= box;
    }
    if (w.style & WS_MINIMIZEBOX) f.minimize_box = {right - box, top, right, top + h};
    top += h;
  }
  // Child windows never get a menu bar. The height is requested for the width inside the frame,
  // and a result of zero or less leaves no bar.
  if (!(w.style & WS_CHILD) && menu_bar_hooks().height) {
    const int h = menu_bar_hooks().height(w.handle, width - 2 * f.edge);
    if (h > 0) {
      f.menu_bar = {f.edge, top, width - f.edge, top + h};
      top += h;
    }
  }
  // With an edge of 1 and a bar width of 17, `vs` is 16: the client area gives up 16 columns and
  // the bar's 17th falls on the frame line. Without a frame the bar takes all 17 from the client
  // area.
  const int outer = f.edge > 0 ? 1 : 0;  // a bar's outer line lies on the frame's black line
  const int vs = (w.style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) - outer : 0;
  const int hs = (w.style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) - outer : 0;
  // The limits keep the client rectangle from turning inside out when the window is smaller than
  // its frame and bars; it becomes empty instead.
  f.client = {f.edge, top, std::max(f.edge, width - f.edge - vs), std::max(top, height - f.edge - hs)};
  const IRect all{0, 0, width, height};
  // The bar starts one row higher if anything lies above the client area, to share that black
  // line. It reaches the bottom frame line only when no horizontal bar takes that corner, and the
  // intersection keeps it inside the window.
  if (vs) f.vscroll = IRect{f.client.right, f.client.top - (top > 0 ? 1 : 0), f.client.right + vs + outer,
                            f.client.bottom + (hs ? 0 : outer)}.intersect(all);
  if (hs) f.hscroll = IRect{f.client.left - outer, f.client.bottom, f.client.right + (vs ? 0 : outer),
                            f.client.bottom + hs + outer}.intersect(all);
  if (vs && hs) f.size_box = {f.client.right, f.client.bottom, f.client.right + vs, f.client.bottom + hs};
  return f;
}

// Takes screen coordinates and converts them to window coordinates before comparing with the
// layout. A minimized window answers HTCAPTION over its whole area.
int nc_hit_test(const Window& w, int sx, int sy) {
  const IRect wr = screen_window_rect(w);
  if (!wr.contains(sx, sy)) return HTNOWHERE;
  if (w.style & WS_MINIMIZE) return HTCAPTION;
  const int x = sx - wr.left, y = sy - wr.top;
  const FrameLayout f = frame_layout(w);
  if (f.client.contains(x, y)) return HTCLIENT;
  if (f.system_box.contains(x, y)) return HTSYSMENU;
  if (f.minimize_box.contains(x, y)) return HTMINBUTTON;
  if (f.maximize_box.contains(x, y)) return HTMAXBUTTON;
  if (f.caption.contains(x, y)) return HTCAPTION;
  if (f.menu_bar.contains(x, y)) return HTMENU;
  if (f.size_box.contains(x, y)) return (w.style & WS_THICKFRAME) ? HTGROWBOX : HTBORDER;
  if (f.vscroll.contains(x, y)) return HTVSCROLL;
  if (f.hscroll.contains(x, y)) return HTHSCROLL;
  // A maximized window skips the sizing codes, so its frame falls through to HTBORDER.
  if ((w.style & WS_THICKFRAME) && !(w.style & WS_MAXIMIZE)) {
    const int corner = GetSystemMetrics(SM_CYCAPTION) + f.edge;
    const int W = wr.width(), H = wr.height();
    const bool left = x < f.edge, right = x >= W - f.edge, top = y < f.edge, bottom = y >= H - f.edge;
    const bool near_left = x < corner, near_right = x >= W - corner, near_top = y < corner, near_bottom = y >= H - corner;
    // Corners are tested before sides because each corner zone also covers part of two sides. With
    // an edge of 4 and a corner of 24, the point (2, 10) gives HTTOPLEFT, while (2, 50) in a tall
    // window gives HTLEFT.
    if ((top && near_left) || (left && near_top)) return HTTOPLEFT;
    if ((top && near_right) || (right && near_top)) return HTTOPRIGHT;
    if ((bottom && near_left) || (left && near_bottom)) return HTBOTTOMLEFT;
    if ((bottom && near_right) || (right && near_bottom)) return HTBOTTOMRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
  }
  return HTBORDER;
}

ScrollGeometry scroll_geometry(const Window& w, bool vertical) {
  const FrameLayout f = frame_layout(w);
  return scroll_geometry_in(vertical ? f.vscroll : f.hscroll, vertical, vertical ? w.vscroll : w.hscroll);
}

// Offsets in the result run along the bar from its own start, so one set of formulas serves both
// directions.
ScrollGeometry scroll_geometry_in(const IRect& bar, bool vertical, const ScrollBarState& s) {
  ScrollGeometry g;
  g.vertical = vertical;
  g.bar = bar;
  if (g.bar.empty()) return g;
  const int length = vertical ? g.bar.height() : g.bar.width();
  const int thickness = vertical ? g.bar.width() : g.bar.height();
  // On a bar too short for two square arrows each gets half: a length of 20 with a thickness of 17
  // gives arrows of 10.
  g.arrow = std::min(thickness, length / 2);
  g.thumb_size = thickness;
  // The track overlaps each arrow by one pixel so that a thumb at either end shares the arrow's
  // black line.
  g.track_start = g.arrow - 1;
  g.track_end = length - g.arrow + 1;
  const int room = g.track_end - g.track_start - g.thumb_size;
  // A thumb size of 0 means no thumb, either for lack of room or because the range is empty; this
  // also keeps the division below from dividing by zero.
  if (room < 0 || s.max <= s.min) {
    g.thumb_size = 0;
    return g;
  }
  // For a bar 100 long and 17 thick the track runs from 16 to 84 and `room` is 51, so position 50
  // in a range of 0 to 100 puts the thumb at 16 + 25 = 41. The position is not clamped here, so it
  // must already lie within the range.
  g.thumb_start = g.track_start + static_cast<int>(static_cast<long>(room) * (s.pos - s.min) / (s.max - s.min));
  return g;
}

ScrollPart scroll_part_at(const ScrollGeometry& g, int x, int y) {
  if (!g.bar.contains(x, y)) return ScrollPart::None;
  const int along = g.vertical ? y - g.bar.top : x - g.bar.left;
  const int length = g.vertical ? g.bar.height() : g.bar.width();
  // The arrows are tested first, so the pixel they share with the track counts as the arrow.
  if (along < g.arrow) return ScrollPart::LineUp;
  if (along >= length - g.arrow) return ScrollPart::LineDown;
  // Without a thumb the track has no page areas, but the arrows still respond.
  if (g.thumb_size == 0) return ScrollPart::None;
  if (along < g.thumb_start) return ScrollPart::PageUp;
  if (along >= g.thumb_start + g.thumb_size) return ScrollPart::PageDown;
  return ScrollPart::Thumb;
}

// The inverse of the thumb placement, rounded to the nearest position; a thumb dragged past either
// end stops at the minimum or maximum. Pixels can be coarser than positions: with the 51 pixels of
// room above, a thumb at 41 gives 49 rather than 50.
int scroll_pos_for_thumb(const ScrollBarState& s, const ScrollGeometry& g, int thumb_start) {
  const int room = g.track_end - g.track_start - g.thumb_size;
  if (room <= 0 || s.max <= s.min) return s.min;
  const int offset = std::clamp(thumb_start - g.track_start, 0, room);
  return s.min + static_cast<int>((static_cast<long>(offset) * (s.max - s.min) + room / 2) / room);
}

void draw_scroll_bar(HDC hdc, const ScrollGeometry& g, ScrollPart pressed) {
  if (g.bar.empty()) return;
  const IRect b = g.bar;
  fill(hdc, b.inflate(-1, -1), COLOR_SCROLLBAR);
  frame(hdc, b);
  const int length = g.vertical ? b.height() : b.width();
  // Turns a span along the bar into a rectangle across its full thickness, so the drawing below
  // need not distinguish the directions.
  auto part_rect = [&](int from, int to) {
    return g.vertical ? IRect{b.left, b.top + from, b.right, b.top + to} : IRect{b.left + from, b.top, b.left + to, b.bottom};
  };
  const IRect first = part_rect(0, g.arrow), last = part_rect(length - g.arrow, length);
  for (const IRect& a : {first, last}) {
    frame(hdc, a);
    const bool down = (&a == &first) ? pressed == ScrollPart::LineUp : pressed == ScrollPart::LineDown;
    raised_box(hdc, a.inflate(-1, -1), down);
  }
  const int shift_first = pressed == ScrollPart::LineUp ? 1 : 0, shift_last = pressed == ScrollPart::LineDown ? 1 : 0;
  arrow(hdc, first.inflate(-1, -1), g.vertical ? Arrow::Up : Arrow::Left, 4, shift_first);
  arrow(hdc, last.inflate(-1, -1), g.vertical ? Arrow::Down : Arrow::Right, 4, shift_last);
  if (g.thumb_size > 0) {
    const IRect t = part_rect(g.thumb_start, g.thumb_start + g.thumb_size);
    frame(hdc, t);
    raised_box(hdc, t.inflate(-1, -1), false);
  }
  // The pressed page area is blackened between arrow and thumb, and is narrowed only across the
  // bar so the black side lines keep their place in the frame.
  if (pressed == ScrollPart::PageUp && g.thumb_size > 0)
    fill_rgb(hdc, part_rect(g.arrow, g.thumb_start).inflate(g.vertical ? -1 : 0, g.vertical ? 0 : -1), RGB(0, 0, 0));
  if (pressed == ScrollPart::PageDown && g.thumb_size > 0)
    fill_rgb(hdc, part_rect(g.thumb_start + g.thumb_size, length - g.arrow).inflate(g.vertical ? -1 : 0, g.vertical ? 0 : -1), RGB(0, 0, 0));
}

void nc_paint(HWND hwnd) {
  Window* w = window_get(hwnd);
  if (!w || (w->style & WS_MINIMIZE)) return;
  const FrameLayout f = frame_layout(*w);
  const HDC hdc = GetWindowDC(hwnd);
  // The window's device context covers the client area too; excluding it keeps the frame and bars
  // from painting over the client's contents.
  ExcludeClipRect(hdc, f.client.left, f.client.top, f.client.right, f.client.bottom);
  paint_frame(hdc, *w, f);
  if (!f.caption.empty()) paint_caption(hdc, *w, f);
  if (!f.menu_bar.empty() && menu_bar_hooks().paint) menu_bar_hooks().paint(hwnd, hdc, f.menu_bar.to_rect());
  // The menu hook is outside code that may destroy the window, so the record is looked up again
  // before the scroll bars read it. The device context is released either way.
  if ((w = window_get(hwnd))) {
    // Both directions can be drawn without testing the styles, since an absent bar has an empty
    // rectangle and `draw_scroll_bar` returns at once.
    draw_scroll_bar(hdc, scroll_geometry(*w, true), ScrollPart::None);
    draw_scroll_bar(hdc, scroll_geometry(*w, false), ScrollPart::None);
    if (!f.size_box.empty()) fill(hdc, f.size_box, COLOR_BTNFACE);
  }
  ReleaseDC(hwnd, hdc);
}
