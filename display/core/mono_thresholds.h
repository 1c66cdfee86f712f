// Threshold table T1 of SHOWMONO and SHOW16: the value a channel or luminance must reach to print as "on".
#pragma once

#include <array>

#include "windef.h"

namespace display {

// T1[t] = 32 + (188 × t) div 63: row 0 is 32, row 63 is 220.
constexpr std::array<BYTE, 64> make_mono_thresholds() {
  std::array<BYTE, 64> table{};
  for (int t = 0; t < 64; ++t) table[t] = static_cast<BYTE>(32 + (188 * t) / 63);
  return table;
}
constexpr auto kMonoThresholds = make_mono_thresholds();

}  // namespace display
