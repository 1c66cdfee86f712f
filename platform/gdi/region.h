// Rectangles and regions of the drawing layer: a region is a set of non-overlapping rectangles in y-x bands.
// Coordinates are full ints so that offsets of 16-bit values never wrap; every operation keeps the band form.
#pragma once

#include <vector>

#include "windef.h"

struct IRect {
  int left = 0, top = 0, right = 0, bottom = 0;

  bool empty() const { return left >= right || top >= bottom; }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  IRect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  IRect inflate(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
  IRect intersect(const IRect& o) const;
  IRect unite(const IRect& o) const;  // the bounding box; an empty side is ignored
  bool operator==(const IRect& o) const = default;

  static IRect from(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
  RECT to_rect() const;  // clamps to the 16-bit range
};

enum class RegionOp { And, Or, Xor, Diff, Copy };

class Region {
 public:
  Region() = default;
  explicit Region(const IRect& r) {
    if (!r.empty()) m_rects.push_back(r);
  }

  bool empty() const { return m_rects.empty(); }
  const std::vector<IRect>& rects() const { return m_rects; }
  IRect bounds() const;
  bool contains(int x, int y) const;
  bool intersects(const IRect& r) const;
  bool is_rect() const { return m_rects.size() == 1; }
  void clear() { m_rects.clear(); }
  void offset(int dx, int dy);

  static Region combine(const Region& a, const Region& b, RegionOp op);
  Region intersected(const IRect& r) const { return combine(*this, Region(r), RegionOp::And); }
  void unite(const IRect& r) { *this = combine(*this, Region(r), RegionOp::Or); }
  void unite(const Region& r) { *this = combine(*this, r, RegionOp::Or); }
  void subtract(const IRect& r) { *this = combine(*this, Region(r), RegionOp::Diff); }
  void subtract(const Region& r) { *this = combine(*this, r, RegionOp::Diff); }
  void intersect(const IRect& r) { *this = combine(*this, Region(r), RegionOp::And); }
  void intersect(const Region& r) { *this = combine(*this, r, RegionOp::And); }
  bool operator==(const Region& o) const { return m_rects == o.m_rects; }

 private:
  std::vector<IRect> m_rects;  // sorted by top, then left; rects of one band share top and bottom
};
