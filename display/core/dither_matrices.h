// The five 8 × 8 ordered-dither matrices: 0–3 built in, 4 the caller's last pattern.
// Every value must name a threshold-table row (0..63), whatever a caller passes.
#pragma once

#include "windef.h"

namespace display {

using DitherMatrix = BYTE[8][8];

constexpr int kPatternMatrix = 4;
constexpr BYTE kMaxThresholdRow = 63;

// The matrix one conversion dithers with: the pattern, copied into matrix 4, when given; else the matrix of item 11.
// Pattern bytes above 63 name no threshold row and are clamped to 63.
const DitherMatrix& select_matrix(const BYTE* pattern);

}  // namespace display
