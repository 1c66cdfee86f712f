// The screen surface and its changed area; the backend takes the changed area when it presents.
// Dirty rectangles are kept as one region so that many small strokes present as few rectangles.
#include "gdi/screen.h"

#include <algorithm>

namespace {
struct ScreenState {
  Surface surface;
  Region dirty;
};
ScreenState& state() {
  static ScreenState s;
  return s;
}
}  // namespace

Surface& screen_surface() { return state().surface; }

void screen_resize(int width, int height) {
  Surface next(width, height);
  const Surface& old = state().surface;
  for (int y = 0; y < std::min(height, old.height); ++y)
    std::copy_n(old.row(y), std::min(width, old.width), next.row(y));
  state().surface = std::move(next);
  state().dirty = Region({0, 0, width, height});
}

void screen_mark_dirty(const IRect& r) {
  // The bounding box keeps the region small; presenting a few extra pixels is cheaper than many rectangles.
  state().dirty = Region(state().dirty.bounds().unite(r));
}

Region screen_take_dirty() {
  Region taken = std::move(state().dirty);
  state().dirty.clear();
  return taken;
}
