// Rate-limited presents of the changed part of the screen, and the counts that tests read.
#include "backends/presenting.h"

#include <chrono>

#include "backends/backend.h"
#include "gdi/screen.h"
#include "testing_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// Hands the dirty part of the screen to the backend, unless a Soon request follows the last
// present too closely. What is held back stays dirty for a later call. One shared PresentState
// keeps the timing and the figures that the test functions read.
struct PresentState {
  Clock::time_point last{};
  std::chrono::milliseconds interval{16};  // one frame of a 60 Hz display
  unsigned count = 0;
  IRect last_bounds;
  unsigned last_pixels = 0;
};

PresentState& presents() {
  static PresentState s;
  return s;
}

}  // namespace

void present_changes(PresentWhen when) {
  if (!screen_has_dirty()) return;
  PresentState& s = presents();
  const Clock::time_point now = Clock::now();
  // With 16 ms, a Soon call 10 ms after the last present returns here, before the dirty region is
  // taken.
  if (when == PresentWhen::Soon && s.count > 0 && now - s.last < s.interval) return;
  const Region changed = screen_take_dirty();
  s.last_bounds = changed.bounds();
  s.last_pixels = 0;
  for (const IRect& r : changed.rects()) s.last_pixels += static_cast<unsigned>(r.width() * r.height());
  backend().present(changed);
  // Read again after presenting, so that a slow upload does not use up the interval.
  s.last = Clock::now();
  ++s.count;
}

namespace tavrin_testing {

unsigned present_count() { return presents().count; }

RECT last_present_bounds() { return presents().last_bounds.to_rect(); }

unsigned last_present_pixels() { return presents().last_pixels; }

void set_present_interval_ms(int ms) { presents().interval = std::chrono::milliseconds(ms < 0 ? 0 : ms); }

}  // namespace tavrin_testing
