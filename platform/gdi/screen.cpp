// The screen surface and its changed area; the backend takes the changed area when it presents.
// The changed area is a few separate boxes, so that a meter at the bottom and a band at the top present as two
// small uploads rather than one that spans the screen, while thousands of strokes still stay a handful of boxes.
#include "gdi/screen.h"

#include <algorithm>

namespace {

constexpr size_t kMaxDirtyBoxes = 8;

struct ScreenState {
  Surface surface;
  std::vector<IRect> dirty;
};

ScreenState& state() {
  static ScreenState s;
  return s;
}

bool touch_or_overlap(const IRect& a, const IRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

long long area(const IRect& r) { return static_cast<long long>(r.width()) * r.height(); }

// Joins the two boxes whose union grows the covered area least.
void merge_cheapest_pair(std::vector<IRect>& boxes) {
  size_t best_a = 0, best_b = 1;
  long long best_growth = -1;
  for (size_t a = 0; a < boxes.size(); ++a)
    for (size_t b = a + 1; b < boxes.size(); ++b) {
      const long long growth = area(boxes[a].unite(boxes[b])) - area(boxes[a]) - area(boxes[b]);
      if (best_growth < 0 || growth < best_growth) {
        best_growth = growth;
        best_a = a;
        best_b = b;
      }
    }
  boxes[best_a] = boxes[best_a].unite(boxes[best_b]);
  boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(best_b));
}

}  // namespace

Surface& screen_surface() { return state().surface; }

void screen_resize(int width, int height) {
  Surface next(width, height);
  const Surface& old = state().surface;
  for (int y = 0; y < std::min(height, old.height); ++y)
    std::copy_n(old.row(y), std::min(width, old.width), next.row(y));
  state().surface = std::move(next);
  state().dirty.assign(1, IRect{0, 0, width, height});
}

void screen_mark_dirty(const IRect& r) {
  if (r.empty()) return;
  auto& boxes = state().dirty;
  IRect grown = r;
  // A box that meets the new one is absorbed into it, and the grown box may then meet others.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = boxes.begin(); it != boxes.end(); ++it)
      if (touch_or_overlap(*it, grown)) {
        grown = grown.unite(*it);
        boxes.erase(it);
        merged = true;
        break;
      }
  }
  boxes.push_back(grown);
  if (boxes.size() > kMaxDirtyBoxes) merge_cheapest_pair(boxes);
}

bool screen_has_dirty() { return !state().dirty.empty(); }

Region screen_take_dirty() {
  Region taken;
  for (const IRect& r : state().dirty) taken.unite(r);
  state().dirty.clear();
  return taken;
}
