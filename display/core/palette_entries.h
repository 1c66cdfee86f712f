// Building blocks of the drivers' logical palettes: picture colours through the gamma tables, the threshold
// rule of the black-and-white mode, and the 216-colour cube palette that SHOW256 and SHOW16M share.
#pragma once

#include "windows.h"
#include "wingdi.h"

namespace display {

constexpr PALETTEENTRY kBlackEntry{0, 0, 0, 0};
constexpr PALETTEENTRY kWhiteEntry{255, 255, 255, 0};

// Entry i = the picture's colour i through the red, green and blue gamma tables, for i < count.
void gamma_entries(const RGBQUAD* colours, WORD count, PALETTEENTRY* entries);
// Each entry becomes white when (2 × red + green) × 3 + blue reaches the threshold, black otherwise.
void threshold_entries(PALETTEENTRY* entries, WORD count);
// Entries copied from the driver's loaded palette table, without gamma.
void table_entries(WORD count, PALETTEENTRY* entries);

// The palette of SHOW256 and SHOW16M for a picture of bit_count bits with clr_used colours in a mode.
WORD cube_driver_palette(WORD bit_count, DWORD clr_used, const RGBQUAD* colours, bool from_handle, int mode,
                         PALETTEENTRY* entries);

}  // namespace display
