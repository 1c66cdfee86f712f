// Planning the columns of a blit once per call, so that rows are read as runs instead of pixel by pixel.
// A one-to-one map needs no table; any other keeps one entry per destination column that the clip shows.
#include "gdi/axis_map.h"

#include <algorithm>

ColumnPlan::ColumnPlan(const AxisMap& columns, int area_left, int left, int right)
    : m_columns(columns), m_area_left(area_left) {
  if (columns.one_to_one()) {
    const int shift = area_left - columns.source_offset;  // destination column = source column + shift
    m_first = std::max(left, columns.valid_first + shift);
    m_end = std::min(right, columns.valid_end + shift);
    if (m_end < m_first) m_end = m_first;
    return;
  }
  m_first = m_end = left;
  for (int x = left; x < right; ++x) {
    const int s = columns.source(x - area_left);
    if (!columns.valid(s)) continue;
    if (m_map.empty()) m_first = x;
    m_map.push_back(s);
    m_end = x + 1;
  }
}

ColumnRun ColumnPlan::run_from(int x) const {
  if (m_map.empty()) return {m_columns.source(x - m_area_left), nullptr};
  return {0, m_map.data() + (x - m_first)};
}
