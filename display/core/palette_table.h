// The "PalTab" resources of the drivers and the fixed palette colours loaded from them at library start.
// The colour cube must match the index arithmetic of the dithering: index = 36 × red + 6 × green + blue level.
#pragma once

#include <array>

#include "windows.h"
#include "wingdi.h"

namespace display {

constexpr std::array<BYTE, 6> kCubeLevels = {0, 70, 128, 178, 220, 255};
constexpr WORD kCubeEntries = 216;
constexpr WORD kFixed16Entries = 16;

// Resource data: 4 bytes per entry, blue, green, red, 0.
extern const std::array<BYTE, kCubeEntries * 4> kPal666Resource;
extern const std::array<BYTE, kFixed16Entries * 4> kPal222Resource;

// The driver's palette table as loaded from its resource at library start (empty for a driver without one).
const std::array<RGBQUAD, 256>& palette_table();
// Loads the table once; every exported function calls it first.
void ensure_library_started();

}  // namespace display
