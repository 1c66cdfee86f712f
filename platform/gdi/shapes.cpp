// Lines, rectangles, ellipses, pixels and pattern fills in logical coordinates.
// Lines leave out their last point and rectangles their right and bottom edges, as the classic functions do.
#include <algorithm>
#include <cmath>

#include "gdi/brush_fill.h"
#include "gdi/raster_ops.h"
#include "winuser.h"

namespace {

// Draws lines, outlines and filled shapes on the surface behind a DC. Each drawing call builds a
// Drawing, which resolves the DC and its target and maps logical points to surface pixels.
// Interiors go through fill_with_brush; outlines take a PenSource snapshot from pen_source and
// reach the surface pixel by pixel through plot. The current position lives in the DC state, where
// MoveTo and LineTo update it and Polyline borrows and restores it.
struct PenSource {
  bool null = true;
  int style = PS_SOLID;
  int width = 1;
  uint32_t pixel = 0, back = 0;
  bool opaque_gaps = false;
  int rop2 = R2_COPYPEN;
};

// A pen handle that does not resolve is treated like PS_NULL: the returned source keeps null =
// true and nothing is outlined.
PenSource pen_source(const DeviceContext& dc, const DcTarget& target) {
  PenSource pen;
  const PenObject* object = gdi_get<PenObject>(dc.state.pen);
  if (!object || object->style == PS_NULL) return pen;
  pen.null = false;
  pen.style = object->style;
  // A width of 0 or less becomes 1, so plot has at least one pixel to cover.
  pen.width = std::max(1, object->width);
  pen.pixel = dc_pixel(dc, object->color, target.mono);
  pen.back = dc_pixel(dc, dc.state.bk_color, target.mono);
  pen.opaque_gaps = dc.state.bk_mode == OPAQUE;
  pen.rop2 = dc.state.rop2;
  return pen;
}

// Whether the n-th pixel along a styled line is drawn in the pen colour.
bool style_on(int style, int n) {
  // Each pattern is a repeating run of pixels: PS_DASH draws 18 and skips 6, PS_DASHDOT draws 9,
  // skips 6, draws 3 and skips 6. Pixel n = 40 of a dashed line gives 40 % 24 = 16 and is drawn; n
  // = 44 gives 20 and falls in the gap.
  switch (style) {
    case PS_DASH: return n % 24 < 18;
    case PS_DOT: return n % 6 < 3;
    case PS_DASHDOT: { const int k = n % 24; return k < 9 || (k >= 15 && k < 18); }
    case PS_DASHDOTDOT: { const int k = n % 24; return k < 9 || (k >= 12 && k < 15) || (k >= 18 && k < 21); }
    default: return true;
  }
}

void plot(Painter& painter, const PenSource& pen, int x, int y, int n) {
  uint32_t colour = pen.pixel;
  // Styles apply only to pens one pixel wide; wider pens draw solid. A gap is left untouched
  // unless the background mode is OPAQUE, when it takes the background colour.
  if (pen.width == 1 && !style_on(pen.style, n)) {
    if (!pen.opaque_gaps) return;
    colour = pen.back;
  }
  const int half = pen.width / 2;
  // A square of pen.width pixels around the point. Width 3 at x = 10 covers 9 to 11; an even width
  // leans left, so width 4 covers 8 to 11.
  const IRect dot{x - half, y - half, x - half + pen.width, y - half + pen.width};
  const int rop = pen.rop2;
  painter.for_each_span(dot, [&](uint32_t* row, int x0, int x1, int) {
    for (int i = x0; i < x1; ++i) row[i] = apply_rop2(rop, colour, row[i]);
  });
}

// Bresenham from (x0, y0) towards (x1, y1), the end point excluded; coordinates are on the surface.
void draw_line(Painter& painter, const PenSource& pen, int x0, int y0, int x1, int y1) {
  if (pen.null) return;
  // dy is kept negative so that one error term serves both axes and every direction.
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy, n = 0;
  // Stopping on the end point leaves it undrawn, and a line of zero length draws nothing. From (0,
  // 0) to (3, 1) the plotted pixels are (0, 0), (1, 0) and (2, 1).
  while (x0 != x1 || y0 != y1) {
    plot(painter, pen, x0, y0, n++);
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

// Callers tell two failures apart: dc is null for a bad handle, while ok is false with a valid dc
// when there is no target to draw on. The mapping methods dereference dc, so they need a non-null
// one.
struct Drawing {
  DeviceContext* dc = nullptr;
  DcTarget target;
  bool ok = false;
  explicit Drawing(HDC hdc) : dc(dc_get(hdc)) { ok = dc && dc_target(*dc, target); }
  int sx(int x) const { return dc_x(*dc, x) + target.origin_x; }
  int sy(int y) const { return dc_y(*dc, y) + target.origin_y; }
  IRect srect(int l, int t, int r, int b) const {
    // The corners are sorted before mapping, so callers may pass them in either order.
    IRect rc{sx(std::min(l, r)), sy(std::min(t, b)), sx(std::max(l, r)), sy(std::max(t, b))};
    return rc;
  }
};

}  // namespace

extern "C" {

DWORD MoveTo(HDC hdc, int x, int y) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc) return 0;
  // Packs x into the low word and y into the high word, each cut to 16 bits: (3, 5) gives
  // 0x00050003. A bad DC returns 0, the same value as position (0, 0).
  const DWORD previous = MAKELONG(static_cast<WORD>(dc->state.pos_x), static_cast<WORD>(dc->state.pos_y));
  dc->state.pos_x = x;
  dc->state.pos_y = y;
  return previous;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  DeviceContext* dc = dc_get(hdc);
  if (!dc) return FALSE;
  // Must be read before MoveTo overwrites the position.
  if (previous) *previous = {static_cast<int16_t>(dc->state.pos_x), static_cast<int16_t>(dc->state.pos_y)};
  MoveTo(hdc, x, y);
  return TRUE;
}

DWORD GetCurrentPosition(HDC hdc) {
  const DeviceContext* dc = dc_get(hdc);
  return dc ? MAKELONG(static_cast<WORD>(dc->state.pos_x), static_cast<WORD>(dc->state.pos_y)) : 0;
}

BOOL LineTo(HDC hdc, int x, int y) {
  Drawing d(hdc);
  if (!d.dc) return FALSE;
  if (d.ok) {
    Painter painter(*d.target.surface, d.target.clip);
    draw_line(painter, pen_source(*d.dc, d.target), d.sx(d.dc->state.pos_x), d.sy(d.dc->state.pos_y), d.sx(x), d.sy(y));
  }
  // The position advances even without a target, so later relative drawing starts from the right
  // point.
  d.dc->state.pos_x = x;
  d.dc->state.pos_y = y;
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  if (!points || count < 2 || !dc_get(hdc)) return FALSE;
  DeviceContext* dc = dc_get(hdc);
  // The segments are drawn with MoveTo and LineTo, which change the current position, so it is
  // saved here and put back at the end.
  const int keep_x = dc->state.pos_x, keep_y = dc->state.pos_y;
  MoveTo(hdc, points[0].x, points[0].y);
  // Each segment omits its end and the next one starts there, so a joint is not plotted by both;
  // the last point of the polyline stays undrawn. A dash pattern restarts at each point.
  for (int i = 1; i < count; ++i) LineTo(hdc, points[i].x, points[i].y);
  dc->state.pos_x = keep_x;
  dc->state.pos_y = keep_y;
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Drawing d(hdc);
  if (!d.dc) return FALSE;
  if (!d.ok) return TRUE;
  const IRect r = d.srect(left, top, right, bottom);
  if (r.width() < 2 || r.height() < 2) return TRUE;
  Painter painter(*d.target.surface, d.target.clip);
  const PenSource pen = pen_source(*d.dc, d.target);
  const int inset = pen.null ? 0 : pen.width;
  // Without a pen the fill stops one pixel short on the right and bottom. With a pen it starts
  // inside the frame, so the brush does not run under it.
  const IRect inside = pen.null ? IRect{r.left, r.top, r.right - 1, r.bottom - 1} : r.inflate(-inset, -inset);
  fill_with_brush(painter, inside, brush_source(*d.dc, d.dc->state.brush, d.target));
  if (!pen.null) {
    // The frame is drawn inside the rectangle so that wide pens keep its outer size.
    PenSource p = pen;
    const int h = p.width / 2;
    // Moves the centre line inwards so that the square pen dots stay within r. With left 10, right
    // 20 and width 3, the lines run at x = 11 and x = 18 and cover 10 to 12 and 17 to 19.
    const IRect f{r.left + h, r.top + h, r.right - 1 - (p.width - 1 - h), r.bottom - 1 - (p.width - 1 - h)};
    // The four sides run round in a loop. As each line omits its end point, the next side supplies
    // that corner.
    draw_line(painter, p, f.left, f.top, f.right, f.top);
    draw_line(painter, p, f.right, f.top, f.right, f.bottom);
    draw_line(painter, p, f.right, f.bottom, f.left, f.bottom);
    draw_line(painter, p, f.left, f.bottom, f.left, f.top);
  }
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  Drawing d(hdc);
  if (!d.dc) return FALSE;
  if (!d.ok) return TRUE;
  const IRect r = d.srect(left, top, right, bottom);
  if (r.width() < 2 || r.height() < 2) return TRUE;
  Painter painter(*d.target.surface, d.target.clip);
  const PenSource pen = pen_source(*d.dc, d.target);
  const BrushSource brush = brush_source(*d.dc, d.dc->state.brush, d.target);
  // The centre lies between pixel centres when the size is even: left 0 and right 10 cover pixels
  // 0 to 9, so cx is 4.5.
  const double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
  const double a = (r.width() - 1) / 2.0, b = (r.height() - 1) / 2.0;
  // Solves the ellipse equation for half the width at height y from the centre; rows beyond the
  // vertical radius bb give 0 instead of the root of a negative number.
  auto half_width = [&](double y, double bb) {
    const double t = 1.0 - (y * y) / (bb * bb);
    return t <= 0 ? 0.0 : a * std::sqrt(t);
  };
  for (int y = r.top; y < r.bottom; ++y) {
    // The extra half pixel keeps the first and last rows from shrinking to a point. For a 10 by 10
    // box, row 0 has t = 1 - 20.25 / 25 = 0.19 and outer is about 1.96, so pixels 3 to 6 are
    // filled.
    const double outer = half_width(y - cy, b + 0.5);
    const int x0 = static_cast<int>(std::lround(cx - outer)), x1 = static_cast<int>(std::lround(cx + outer)) + 1;
    fill_with_brush(painter, {x0, y, x1, y + 1}, brush);
    if (!pen.null) {
      // Where the inner ellipse has no width, inner becomes -pen.width. Then i0 passes i1 and the
      // whole row takes the pen colour.
      const double inner = half_width(y - cy, b - pen.width + 0.5) - pen.width;
      const int i0 = std::max(x0, static_cast<int>(std::lround(cx - inner))), i1 = std::min(x1, static_cast<int>(std::lround(cx + inner)) + 1);
      PenSource p = pen;
      // The loop below covers the outline thickness itself, so each plot must touch a single
      // pixel. The fixed step 0 is drawn in every style, so ellipse outlines are solid.
      p.width = 1;
      for (int x = x0; x < x1; ++x)
        if (x < i0 || x >= i1 || y < r.top + pen.width || y >= r.bottom - pen.width) plot(painter, p, x, y, 0);
    }
  }
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Drawing d(hdc);
  if (!d.ok) return CLR_INVALID;
  Painter painter(*d.target.surface, d.target.clip);
  const int px = d.sx(x), py = d.sy(y);
  if (!painter.clip().contains(px, py)) return CLR_INVALID;
  const uint32_t pixel = dc_pixel(*d.dc, color, d.target.mono);
  painter.set_pixel(px, py, pixel);
  // Reports the colour after conversion by dc_pixel, which need not equal the argument.
  return colorref_from_pixel(pixel);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  Drawing d(hdc);
  if (!d.ok) return CLR_INVALID;
  const int px = d.sx(x), py = d.sy(y);
  // The clip test must come first, because row() does no bounds checking.
  if (!d.target.clip.contains(px, py)) return CLR_INVALID;
  return colorref_from_pixel(d.target.surface->row(py)[px]);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  Drawing d(hdc);
  if (!d.dc) return FALSE;
  if (!d.ok) return TRUE;
  Painter painter(*d.target.surface, d.target.clip);
  // srect sorts the corners, so a negative size extends to the left or up: x = 10 with width -4
  // covers 6 to 10. The raster operation is the byte in bits 16 to 23 of rop, 0x55 for DSTINVERT.
  fill_with_brush(painter, d.srect(x, y, x + width, y + height), brush_source(*d.dc, d.dc->state.brush, d.target),
                  static_cast<uint8_t>(rop >> 16));
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Drawing d(hdc);
  if (!d.dc || !rect) return FALSE;
  if (!d.ok) return TRUE;
  Painter painter(*d.target.surface, d.target.clip);
  const IRect r{d.sx(rect->left), d.sy(rect->top), d.sx(rect->right), d.sy(rect->bottom)};
  fill_with_brush(painter, r, brush_source(*d.dc, brush, d.target));
  return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Drawing d(hdc);
  if (!d.dc || !rect) return FALSE;
  if (!d.ok) return TRUE;
  const IRect r{d.sx(rect->left), d.sy(rect->top), d.sx(rect->right), d.sy(rect->bottom)};
  if (r.empty()) return TRUE;
  Painter painter(*d.target.surface, d.target.clip);
  const BrushSource source = brush_source(*d.dc, brush, d.target);
  fill_with_brush(painter, {r.left, r.top, r.right, r.top + 1}, source);
  fill_with_brush(painter, {r.left, r.bottom - 1, r.right, r.bottom}, source);
  // The sides skip the first and last rows, which the two edges above have already filled.
  fill_with_brush(painter, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, source);
  fill_with_brush(painter, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, source);
  return TRUE;
}

void InvertRect(HDC hdc, const RECT* rect) {
  // Turns the edges into a position and size, as PatBlt expects.
  if (rect) PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

}  // extern "C"
