// Region arithmetic by sweeping horizontal bands: every y edge of either operand starts a band.
// The result is normalised (bands merged when their spans agree) so that equal areas compare equal.
#include "gdi/region.h"

#include <algorithm>
#include <climits>

// Combines regions by cutting the plane into horizontal bands at the y edges of both operands, and
// each band into cells at their x edges. Region::combine drives the sweep: spans_in_band lists
// what each operand covers in a band, combine_spans asks apply about each cell, and bands with
// equal spans are joined. Rectangles are half-open, with right and bottom outside, so neighbours
// can share an edge without overlapping. Region equality compares rectangle lists, so it depends
// on this joining.
IRect IRect::intersect(const IRect& o) const {
  IRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  return r.empty() ? IRect{} : r;
}

IRect IRect::unite(const IRect& o) const {
  // Skipping an empty side lets bounds() start from a zero rectangle without pulling the box
  // towards the origin.
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

// Values outside 16 bits stick to the nearest limit instead of wrapping: 40000 becomes 32767, not
// a negative number.
static int16_t clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

RECT IRect::to_rect() const { return {clamp16(left), clamp16(top), clamp16(right), clamp16(bottom)}; }

IRect Region::bounds() const {
  IRect b;
  for (const IRect& r : m_rects) b = b.unite(r);
  return b;
}

bool Region::contains(int x, int y) const {
  for (const IRect& r : m_rects)
    if (r.contains(x, y)) return true;
  return false;
}

bool Region::intersects(const IRect& rect) const {
  for (const IRect& r : m_rects)
    if (!r.intersect(rect).empty()) return true;
  return false;
}

void Region::offset(int dx, int dy) {
  // Every rectangle moves by the same amount, so their order and bands survive and no new sweep is
  // needed.
  for (IRect& r : m_rects) r = r.offset(dx, dy);
}

namespace {

using Spans = std::vector<std::pair<int, int>>;

// The x spans of a region inside the band [y0, y1); a band lies wholly inside or outside each rectangle.
Spans spans_in_band(const std::vector<IRect>& rects, int y0, int y1) {
  Spans spans;
  for (const IRect& r : rects)
    if (r.top <= y0 && r.bottom >= y1) spans.emplace_back(r.left, r.right);
  std::sort(spans.begin(), spans.end());
  return spans;
}

// Operand order matters for Diff, which keeps what is in a but not in b.
bool apply(RegionOp op, bool a, bool b) {
  switch (op) {
    case RegionOp::And: return a && b;
    case RegionOp::Or: return a || b;
    case RegionOp::Xor: return a != b;
    case RegionOp::Diff: return a && !b;
    case RegionOp::Copy: return a;
  }
  return false;
}

bool covered(const Spans& spans, int x) {
  for (const auto& s : spans)
    if (x >= s.first && x < s.second) return true;
  return false;
}

Spans combine_spans(const Spans& a, const Spans& b, RegionOp op) {
  std::vector<int> xs;
  for (const auto& s : a) xs.insert(xs.end(), {s.first, s.second});
  for (const auto& s : b) xs.insert(xs.end(), {s.first, s.second});
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  Spans out;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    // No edge lies inside a cell, so testing its left end answers for all of it. With a = [0,10)
    // and b = [5,15) the cells start at 0, 5 and 10: Xor keeps the first and last, while Or keeps
    // all three and joins them into [0,15).
    if (!apply(op, covered(a, xs[i]), covered(b, xs[i]))) continue;
    if (!out.empty() && out.back().second == xs[i])
      out.back().second = xs[i + 1];
    else
      out.emplace_back(xs[i], xs[i + 1]);
  }
  return out;
}

}  // namespace

Region Region::combine(const Region& a, const Region& b, RegionOp op) {
  if (op == RegionOp::Copy) return a;
  std::vector<int> ys;
  for (const IRect& r : a.m_rects) ys.insert(ys.end(), {r.top, r.bottom});
  for (const IRect& r : b.m_rects) ys.insert(ys.end(), {r.top, r.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  Region result;
  Spans previous;
  size_t previous_start = 0;
  int previous_bottom = INT_MIN;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const int y0 = ys[i], y1 = ys[i + 1];
    Spans spans = combine_spans(spans_in_band(a.m_rects, y0, y1), spans_in_band(b.m_rects, y0, y1), op);
    // An empty band leaves previous_bottom behind, so equal bands on either side of a gap are not
    // joined across it.
    if (spans.empty()) continue;
    // Touching bands with the same spans become one: x 0 to 10 at y 0 to 5 and again at y 5 to 9
    // ends as a single rectangle down to 9.
    if (previous_bottom == y0 && spans == previous) {
      // Every rectangle of the previous band is stretched, from previous_start on, because the
      // rectangles of one band must share their bottom.
      for (size_t k = previous_start; k < result.m_rects.size(); ++k) result.m_rects[k].bottom = y1;
    } else {
      previous_start = result.m_rects.size();
      for (const auto& s : spans) result.m_rects.push_back({s.first, y0, s.second, y1});
      previous = std::move(spans);
    }
    previous_bottom = y1;
  }
  return result;
}
