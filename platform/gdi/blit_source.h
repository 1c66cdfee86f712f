// What a blit reads: per axis, the source index of each destination pixel, and a reader that turns a run of
// columns of one source row into device pixels. Both the copy and the raster-op paths read only through it.
#pragma once

#include <functional>

#include "gdi/axis_map.h"
#include "gdi/dc_target.h"

struct BlitSource {
  AxisMap columns, rows;
  // Called once per row and run, never per pixel: out receives count pixels.
  std::function<void(int row, const ColumnRun& columns, int count, uint32_t* out)> read;
};

// SRCCOPY of area (surface coordinates, as mapped by the source) into the target, row by row and straight into
// the surface. The source must not be the target's surface.
void copy_rows(DcTarget& target, const IRect& area, const BlitSource& source);
