// Brush patterns and brush fills. Hatches repeat every 8 pixels from the brush origin, like the classic ones.
#include "gdi/brush_fill.h"

#include <algorithm>

#include "gdi/raster_ops.h"

// Resolves a DC's selected brush into a BrushSource, which holds colours, style and origin in
// surface coordinates, and paints rectangles from it. The target must already be filled in when
// the source is made, because the origin and the monochrome choice come from there. Solid
// overwrites go straight to the painter; other fills ask for a brush pixel at each position and
// combine it with the destination.
static bool hatch_bit(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x == 7 - y;
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || x == 7 - y;
    default: return false;
  }
}

bool BrushSource::at(int x, int y, uint32_t& pixel) const {
  // Masking with 7 also wraps positions left of or above the origin: with org_x 10, x = 7 gives -3
  // & 7 = 5.
  const int px = (x - org_x) & 7, py = (y - org_y) & 7;
  switch (style) {
    case BS_HATCHED:
      if (hatch_bit(hatch, px, py)) {
        pixel = fore;
        return true;
      }
      pixel = back;
      return !transparent_back;
    case BS_PATTERN: {
      const uint32_t p = pattern->row(py)[px];
      // In a monochrome pattern a zero pixel takes fore, which brush_source set to the text
      // colour, and a nonzero one takes the background colour.
      pixel = pattern_mono ? (p ? back : fore) : p;
      return true;
    }
    default: pixel = fore; return true;
  }
}

BrushSource brush_source(const DeviceContext& dc, HBRUSH hbrush, const DcTarget& target) {
  BrushSource source;
  const BrushObject* brush = gdi_get<BrushObject>(hbrush);
  if (!brush || brush->style == BS_NULL) return source;
  source.null = false;
  source.style = brush->style;
  source.hatch = brush->hatch;
  source.fore = dc_pixel(dc, brush->color, target.mono);
  source.back = dc_pixel(dc, dc.state.bk_color, target.mono);
  source.transparent_back = dc.state.bk_mode == TRANSPARENT;
  if (brush->style == BS_PATTERN && brush->pattern) {
    source.pattern = &*brush->pattern;
    source.pattern_mono = brush->pattern_mono;
    source.fore = dc_pixel(dc, dc.state.text_color, target.mono);
  }
  source.org_x = target.origin_x + dc.state.brush_org_x;
  source.org_y = target.origin_y + dc.state.brush_org_y;
  return source;
}

void fill_with_brush(Painter& painter, const IRect& area, const BrushSource& brush, uint8_t rop) {
  // A null brush stops just the codes that need a pattern; the others still run, with p left at 0.
  if (brush.null && rop3_uses_pattern(rop)) return;
  if (brush.style == BS_SOLID && rop == 0xF0) {
    painter.fill(area, brush.fore);
    return;
  }
  painter.for_each_span(area, [&](uint32_t* row, int x0, int x1, int y) {
    for (int x = x0; x < x1; ++x) {
      uint32_t p = 0;
      if (!brush.null && !brush.at(x, y, p)) continue;
      row[x] = apply_rop3(rop, p, 0, row[x]);
    }
  });
}
