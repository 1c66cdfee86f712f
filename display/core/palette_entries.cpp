// Building blocks of the drivers' logical palettes: picture colours through the gamma tables, the threshold
// rule of the black-and-white mode, and the 216-colour cube palette that SHOW256 and SHOW16M share.
#include "core/palette_entries.h"

#include <algorithm>

#include "core/driver_status.h"
#include "core/palette_table.h"

namespace display {

// Fills the caller's palette entries from a picture's colours or from the loaded table.
// cube_driver_palette settles size and mode, then copies the table or runs gamma_entries, followed
// in mode 1 by a black-and-white step. The helpers check no bounds, so count must fit both arrays.
void gamma_entries(const RGBQUAD* colours, WORD count, PALETTEENTRY* entries) {
  const GammaTables gamma = gamma_tables();
  for (WORD i = 0; i < count; ++i) {
    entries[i] = PALETTEENTRY{gamma.red[colours[i].rgbRed], gamma.green[colours[i].rgbGreen],
                              gamma.blue[colours[i].rgbBlue], 0};
  }
}

void threshold_entries(PALETTEENTRY* entries, WORD count) {
  // At the initial threshold 50 the limit is 50 × 256 / 10 = 1280: gray 128 sums to 1280 and turns
  // white, gray 127 to 1270 and turns black.
  const int limit = threshold_limit();
  for (WORD i = 0; i < count; ++i) {
    const PALETTEENTRY& e = entries[i];
    entries[i] = (2 * e.peRed + e.peGreen) * 3 + e.peBlue >= limit ? kWhiteEntry : kBlackEntry;
  }
}

void table_entries(WORD count, PALETTEENTRY* entries) {
  const auto& table = palette_table();
  for (WORD i = 0; i < count; ++i) {
    entries[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  }
}

WORD cube_driver_palette(WORD bit_count, DWORD clr_used, const RGBQUAD* colours, bool from_handle, int mode,
                         PALETTEENTRY* entries) {
  DWORD n = clr_used;
  // With 24 bits, mode 1 gives 8 entries and any other mode becomes 2, which selects the cube.
  if (n == 0 || bit_count > 8) {
    if (bit_count == 8) {
      n = 256;
    } else if (bit_count == 1) {
      n = 8;
      mode = 1;
    } else if (bit_count == 4) {
      n = 16;
    } else if (mode == 1) {
      n = 8;
    } else {
      mode = 2;
    }
  }
  if (from_handle && bit_count == 1) {
    n = 2;
    mode = 1;
  }
  if (mode != 0 && mode != 1 && mode != 4) {
    table_entries(kCubeEntries, entries);
    return kCubeEntries;
  }
  // The clamp must precede the cast: a clr_used of 65536 would wrap to 0 as a WORD.
  const WORD count = static_cast<WORD>(std::min<DWORD>(n, 256));
  gamma_entries(colours, count, entries);
  if (mode == 1) {
    // With eight entries only the first two are replaced; the other six keep their gamma colours.
    if (count == 8) {
      entries[0] = kBlackEntry;
      entries[1] = kWhiteEntry;
    } else {
      threshold_entries(entries, count);
    }
  }
  return count;
}

}  // namespace display
