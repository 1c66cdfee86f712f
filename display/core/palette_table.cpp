// The "PalTab" resources of the drivers and the fixed palette colours loaded from them at library start.
// The colour cube must match the index arithmetic of the dithering: index = 36 × red + 6 × green + blue level.
#include "core/palette_table.h"

#include <algorithm>

#include "core/colour_mapping.h"

namespace display {
namespace {

constexpr std::array<BYTE, kCubeEntries * 4> make_cube() {
  std::array<BYTE, kCubeEntries * 4> bytes{};
  for (int i = 0; i < kCubeEntries; ++i) {
    bytes[4 * i + 0] = kCubeLevels[i % 6];
    bytes[4 * i + 1] = kCubeLevels[(i / 6) % 6];
    bytes[4 * i + 2] = kCubeLevels[i / 36];
  }
  return bytes;
}

struct LoadedTable {
  bool started = false;
  std::array<RGBQUAD, 256> entries{};
};

LoadedTable& loaded() {
  static LoadedTable table;
  return table;
}

}  // namespace

const std::array<BYTE, kCubeEntries * 4> kPal666Resource = make_cube();
// Blue, green, red, 0: the eight on/off colours in the order 4 × red + 2 × green + blue, then the dark
// half-intensity colours and the two grays.
const std::array<BYTE, kFixed16Entries * 4> kPal222Resource = {
    0,   0,   0,   0, 255, 0,   0,   0, 0,   255, 0,   0, 255, 255, 0,   0,  // black, blue, green, cyan
    0,   0,   255, 0, 255, 0,   255, 0, 0,   255, 255, 0, 255, 255, 255, 0,  // red, magenta, yellow, white
    0,   0,   128, 0, 0,   128, 0,   0, 0,   128, 128, 0, 128, 0,   0,   0,  // dark red, green, olive, navy
    128, 0,   128, 0, 128, 128, 0,   0, 128, 128, 128, 0, 192, 192, 192, 0,  // purple, teal, gray, silver
};

const std::array<RGBQUAD, 256>& palette_table() { return loaded().entries; }

void ensure_library_started() {
  LoadedTable& table = loaded();
  if (table.started) return;
  table.started = true;
  const ColourMapping& mapping = kColourMapping;
  if (!mapping.palette_resource) return;
  const HINSTANCE module = GetModuleHandle(mapping.module_name);
  const HRSRC found = FindResource(module, mapping.palette_resource, "PalTab");
  const HGLOBAL resource = found ? LoadResource(module, found) : 0;
  const auto* bytes = static_cast<const BYTE*>(resource ? LockResource(resource) : nullptr);
  if (!bytes) return;
  const DWORD count = std::min<DWORD>(SizeofResource(module, found) / 4, mapping.palette_entries);
  for (DWORD i = 0; i < count; ++i) {
    table.entries[i] = RGBQUAD{bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], 0};
  }
  UnlockResource(resource);
  FreeResource(resource);
}

}  // namespace display
