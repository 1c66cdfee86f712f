// Rows ahead: strips in memory are locked a second time, silently; the coder's own lock and unlock of each strip
// still come in their order, so that every message and meter step stays where one row at a time puts it.
#include "strips_ahead.h"

#include "mdib.h"

StripsAhead::~StripsAhead() {
  for (const auto& [slot, strip] : held_) UnlockStrip(slot, strip);
}

int StripsAhead::reach(const StripWalk* walks, int count, int wanted, std::vector<RowStarts>& starts) {
  RowStarts row{};
  int strip[4], left[4];
  for (int i = 0; i < count; ++i) {
    row[i] = walks[i].row;
    strip[i] = walks[i].strip;
    left[i] = walks[i].rows_left;
  }
  starts[0] = row;
  for (int n = 1; n < wanted; ++n) {
    for (int i = 0; i < count; ++i) {
      row[i] += walks[i].row_bytes;
      if (n < left[i]) continue;
      row[i] = lock_strip_ahead(walks[i].slot, ++strip[i]);
      if (!row[i]) return n;
      held_.emplace_back(walks[i].slot, strip[i]);
      left[i] += walks[i].rows_per_strip;
    }
    starts[n] = row;
  }
  return wanted;
}
