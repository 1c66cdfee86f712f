// Filling with a DC's brush: solid, hatched (the background colour shows unless the mode is transparent) and
// 8x8 pattern brushes, aligned to the DC's origin plus the brush origin, combined with a ternary raster op.
#pragma once

#include "gdi/dc_target.h"

struct BrushSource {
  bool null = true;
  int style = BS_SOLID;
  uint32_t fore = 0, back = 0;
  bool transparent_back = false;
  int hatch = 0;
  const Surface* pattern = nullptr;
  bool pattern_mono = false;
  int org_x = 0, org_y = 0;  // surface position where the 8x8 pattern starts

  // False where a transparent hatch leaves the destination alone.
  bool at(int x, int y, uint32_t& pixel) const;
};

BrushSource brush_source(const DeviceContext& dc, HBRUSH brush, const DcTarget& target);
// Fills a rectangle given in surface coordinates; rop is the ternary code (PATCOPY's is 0xF0).
void fill_with_brush(Painter& painter, const IRect& area, const BrushSource& brush, uint8_t rop = 0xF0);
