// Display depth and the fixed colour sets of the 1-, 4- and 8-bit displays.
// The static colours are the classic twenty so that pictures mapped for them by the drivers look right.
#include "gdi/device_colors.h"

#include <cstdlib>
#include <cstring>

namespace {

// Holds the display depth and maps RGB values to the colours that depth can show. The depth lives
// in one function-local variable, filled from the environment on first use and open to replacement
// later, so each mapping follows the current value. Depths 4 and 8 search their fixed colour set
// by weighted distance, depth 1 compares brightness with a threshold, and depth 24 keeps the
// colour.
const PALETTEENTRY kStatic[kStaticColorCount] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// The sixteen colours of a 4-bit display: the static set without its four extra shades.
const uint32_t kSixteen[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                               0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Text that is not a number reads as 0 and so falls back to 24, like an unsupported depth.
int read_depth() {
  const char* v = std::getenv("TAVRIN_DISPLAY_DEPTH");
  if (!v) return 24;
  const int d = std::atoi(v);
  return (d == 1 || d == 4 || d == 8) ? d : 24;
}

// Returns a reference so that set_display_depth can overwrite the same variable. The environment
// is read before the first overwrite and not again after it.
int& depth_value() {
  static int depth = read_depth();
  return depth;
}

uint32_t entry_pixel(const PALETTEENTRY& e) { return (e.peRed << 16) | (e.peGreen << 8) | e.peBlue; }

}  // namespace

int display_depth() { return depth_value(); }
void set_display_depth(int depth) { depth_value() = (depth == 1 || depth == 4 || depth == 8) ? depth : 24; }
bool display_is_palette_device() { return display_depth() == 8; }

const PALETTEENTRY& static_color(int i) { return kStatic[i]; }
// The upper ten skip the middle of the 256-entry palette: 10 maps to 246 and 19 to 255.
int static_color_system_index(int i) { return i < 10 ? i : 236 + i; }

// Needs at least one candidate, since candidates[0] is the starting answer. On a tie the earlier
// candidate wins.
uint32_t nearest_of(const uint32_t* candidates, int count, uint32_t pixel, int* index) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < count; ++i) {
    const int dr = r - int((candidates[i] >> 16) & 0xFF), dg = g - int((candidates[i] >> 8) & 0xFF),
              db = b - int(candidates[i] & 0xFF);
    // Squared differences are weighted by channel. At depth 4, blue 0xC0 is 64 from 0x80 and 63
    // from 0xFF, so it shows as 0x0000FF.
    const long distance = long(dr) * dr * 30 + long(dg) * dg * 59 + long(db) * db * 11;
    if (best_distance < 0 || distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  if (index) *index = best;
  return candidates[best];
}

uint32_t nearest_device_pixel(uint32_t pixel) {
  // Drops the top byte, which depth 24 would otherwise hand back unchanged.
  pixel &= 0xFFFFFF;
  switch (display_depth()) {
    case 1: {
      const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
      return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? 0xFFFFFF : 0;
    }
    case 4: return nearest_of(kSixteen, 16, pixel);
    case 8: {
      // Built on the first search at depth 8. It does not depend on the depth, so it stays valid
      // when the depth is switched.
      static uint32_t statics[kStaticColorCount];
      static bool ready = false;
      if (!ready) {
        for (int i = 0; i < kStaticColorCount; ++i) statics[i] = entry_pixel(kStatic[i]);
        ready = true;
      }
      return nearest_of(statics, kStaticColorCount, pixel);
    }
    default: return pixel;
  }
}
