// The painter's clipping and damage bookkeeping; everything else in the drawing layer builds on its spans.
// The clip is always cut to the surface, so a span callback never sees an index outside the pixels.
#include "gdi/painter.h"

#include <algorithm>

#include "gdi/screen.h"

Painter::Painter(Surface& target, const Region& clip) : m_target(target) {
  m_clips.push_back(clip.intersected({0, 0, target.width, target.height}));
}

Painter::~Painter() {
  if (&m_target == &screen_surface() && !m_touched.empty()) screen_mark_dirty(m_touched);
}

void Painter::push_clip(const Region& clip) {
  m_clips.push_back(Region::combine(m_clips.back(), clip, RegionOp::And));
}

void Painter::pop_clip() {
  if (m_clips.size() > 1) m_clips.pop_back();
}

void Painter::touched(const IRect& r) { m_touched = m_touched.unite(r); }

void Painter::for_each_span(const IRect& area, const std::function<void(uint32_t*, int, int, int)>& draw) {
  for (const IRect& c : m_clips.back().rects()) {
    const IRect r = c.intersect(area);
    if (r.empty()) continue;
    for (int y = r.top; y < r.bottom; ++y) draw(m_target.row(y), r.left, r.right, y);
    touched(r);
  }
}

void Painter::fill(const IRect& area, uint32_t pixel) {
  for_each_span(area, [pixel](uint32_t* row, int x0, int x1, int) { std::fill(row + x0, row + x1, pixel); });
}

void Painter::set_pixel(int x, int y, uint32_t pixel) {
  if (!m_clips.back().contains(x, y)) return;
  m_target.row(y)[x] = pixel;
  touched({x, y, x + 1, y + 1});
}
