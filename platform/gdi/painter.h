// The painter: every pixel the layer draws goes through it, clipped by a stack of regions in surface coordinates.
// Drawing on the screen surface records the touched rectangles so that backends present only what changed.
#pragma once

#include <functional>
#include <vector>

#include "gdi/region.h"
#include "gdi/surface.h"

class Painter {
 public:
  Painter(Surface& target, const Region& clip);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void push_clip(const Region& clip);  // intersects with the current clip
  void push_clip(const IRect& clip) { push_clip(Region(clip)); }
  void pop_clip();
  const Region& clip() const { return m_clips.back(); }

  void fill(const IRect& r, uint32_t pixel);
  // Calls draw(row pointer, x0, x1, y) for each clipped span of r; the callback writes pixels x0..x1-1.
  void for_each_span(const IRect& r, const std::function<void(uint32_t*, int, int, int)>& draw);
  void set_pixel(int x, int y, uint32_t pixel);

 private:
  void touched(const IRect& r);

  Surface& m_target;
  std::vector<Region> m_clips;
  IRect m_touched;
};
