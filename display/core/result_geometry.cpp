// Clipping of a requested result to the picture and the integer zoom stepping of rows and columns.
// Every source index produced here must lie inside the picture: the conversions read rows without further checks.
#include "core/result_geometry.h"

#include <cstddef>

namespace display {
namespace {

int ceil_div(int a, int b) { return (a + b - 1) / b; }

// One axis: the result length that stays inside `extent` source pixels from `origin`.
int clip_axis(int extent, int origin, int length, const ResultGeometry& g) {
  const int left = extent - origin;
  if (g.kind == ZoomKind::kReduce) {
    return origin + length * g.step > extent ? ceil_div(left, g.step) : length;
  }
  return origin + ceil_div(length, g.step) > extent ? left * g.step : length;
}

}  // namespace

bool clip_result(int width, int height, int x_src, int y_src, int cx, int cy, int zoom, ResultGeometry& out) {
  if (x_src < 0 || y_src < 0 || x_src >= width || y_src >= height || cx <= 0 || cy <= 0) return false;
  ResultGeometry g;
  if (zoom >= 2) {
    g.kind = ZoomKind::kEnlarge;
    g.step = zoom;
  } else if (zoom <= -2) {
    g.kind = ZoomKind::kReduce;
    g.step = -zoom;
  }
  g.cx = clip_axis(width, x_src, cx, g);
  g.cy = clip_axis(height, y_src, cy, g);
  out = g;
  return true;
}

std::vector<int32_t> source_columns(const ResultGeometry& g, int x_src) {
  std::vector<int32_t> columns(static_cast<size_t>(g.cx));
  for (int i = 0; i < g.cx; ++i) {
    switch (g.kind) {
      case ZoomKind::kOne: columns[i] = x_src + i; break;
      case ZoomKind::kReduce: columns[i] = x_src + i * g.step; break;
      case ZoomKind::kEnlarge: columns[i] = x_src + i / g.step; break;
    }
  }
  return columns;
}

std::vector<RowRun> row_runs(const ResultGeometry& g, int y_src, RowOrigin origin) {
  std::vector<RowRun> runs;
  // k-th source row of the walk from the bottom of the result; for images the walk runs against the picture's rows.
  const int run_length = g.kind == ZoomKind::kEnlarge ? g.step : 1;
  const int source_step = g.kind == ZoomKind::kReduce ? g.step : 1;
  const int run_count = (g.cy + run_length - 1) / run_length;
  runs.reserve(static_cast<size_t>(run_count));
  for (int k = 0; k < run_count; ++k) {
    const int from_first = origin == RowOrigin::kBottom ? k : run_count - 1 - k;
    const int first_row = k * run_length;
    const int rows = first_row + run_length <= g.cy ? run_length : g.cy - first_row;
    runs.push_back({y_src + from_first * source_step, first_row, rows});
  }
  return runs;
}

}  // namespace display
