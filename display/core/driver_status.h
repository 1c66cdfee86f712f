// The driver's status items and the three gamma tables they drive; one set per loaded driver.
// Every table entry must follow the gamma formula exactly: the displayed colours depend on each value.
#pragma once

#include <array>
#include <cstdint>

#include "windef.h"

namespace display {

using GammaTable = std::array<BYTE, 256>;

constexpr int16_t kInitialGamma = 200;
constexpr int16_t kInitialThreshold = 50;
constexpr int16_t kMatrixCount = 5;  // 0..3 built in, 4 the caller's pattern

// Entry i = integer part of 255 × (i / 255)^(100 / gamma), clamped to 0..255.
GammaTable build_gamma_table(int16_t gamma);

struct GammaTables {
  const GammaTable& red;
  const GammaTable& green;
  const GammaTable& blue;
};
GammaTables gamma_tables();
// Changes each time a gamma table is rebuilt, so that tables derived from the gammas know when to follow.
unsigned gamma_generation();

int16_t get_status(int16_t item);
int16_t set_status(int16_t item, int16_t value);

// The black-and-white threshold as the mapping compares it: (low byte × 256) div 10 in signed 16-bit arithmetic.
int threshold_limit();
// The matrix named by item 11 (always 0..4: other values are refused when set).
int status_matrix();

}  // namespace display
