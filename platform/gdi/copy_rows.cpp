// Plain copies, the blit that paints every picture: each clipped row is read from its source row straight into
// the surface, and a row that repeats the row above (zooming in) is copied from it.
#include <algorithm>

#include "gdi/blit_source.h"

void copy_rows(DcTarget& target, const IRect& area, const BlitSource& source) {
  const IRect shown = area.intersect(target.clip.bounds());
  if (shown.empty()) return;
  const ColumnPlan plan(source.columns, area.left, shown.left, shown.right);
  if (plan.first() == plan.end()) return;
  Painter painter(*target.surface, target.clip);
  const uint32_t* previous = nullptr;  // the row drawn last, with its span and source row
  int previous_y = 0, previous_x0 = 0, previous_x1 = 0, previous_source = 0;
  painter.for_each_span({plan.first(), shown.top, plan.end(), shown.bottom}, [&](uint32_t* row, int x0, int x1, int y) {
    const int s = source.rows.source(y - area.top);
    if (!source.rows.valid(s)) return;
    if (previous && previous_y == y - 1 && previous_source == s && previous_x0 == x0 && previous_x1 == x1) {
      std::copy(previous + x0, previous + x1, row + x0);
    } else {
      source.read(s, plan.run_from(x0), x1 - x0, row + x0);
    }
    previous = row;
    previous_y = y;
    previous_x0 = x0;
    previous_x1 = x1;
    previous_source = s;
  });
}
