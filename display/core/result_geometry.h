// Clipping of a requested result to the picture and the integer zoom stepping of rows and columns.
// Every source index produced here must lie inside the picture: the conversions read rows without further checks.
#pragma once

#include <cstdint>
#include <vector>

namespace display {

enum class ZoomKind { kOne, kEnlarge, kReduce };

// Image handles count rows from the top of the picture, DIBs from the bottom.
enum class RowOrigin { kTop, kBottom };

struct ResultGeometry {
  int cx = 0;  // result size in device pixels, after clipping
  int cy = 0;
  int step = 1;  // the zoom factor z (1 for 1:1)
  ZoomKind kind = ZoomKind::kOne;
};

// Clips cx × cy at the picture's edges for the given zoom. False when there is nothing to convert: the origin
// lies outside the picture (negative included) or the requested size is not positive.
bool clip_result(int width, int height, int x_src, int y_src, int cx, int cy, int zoom, ResultGeometry& out);

// The source column of each result pixel, left to right.
std::vector<int32_t> source_columns(const ResultGeometry& g, int x_src);

// Result rows [first_row, first_row + rows) of the bits (row 0 = the bottom row) all come from source_row, a row
// number in the picture's own counting.
struct RowRun {
  int source_row;
  int first_row;
  int rows;
};

// Runs in the order of the bits, bottom row first. Enlarged, only the run at the top of the result can be cut.
std::vector<RowRun> row_runs(const ResultGeometry& g, int y_src, RowOrigin origin);

// The dither row y of result row `row` (counted from the bottom of the bits).
inline int dither_y(const ResultGeometry& g, int y_src, RowOrigin origin, int row) {
  return origin == RowOrigin::kBottom ? y_src + row : y_src + (g.cy - 1 - row);
}

}  // namespace display
