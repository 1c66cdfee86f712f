// What each driver's colour-mapping module provides to the shared core: row mappers and the palette.
// The core has already clipped and stepped; a mapper must write exactly `count` output pixels.
#pragma once

#include <cstdint>

#include "core/dither_matrices.h"
#include "windows.h"
#include "wingdi.h"

namespace display {

enum class SourceKind { kBits, kIndexes, kRgb, kBgr };

// What one conversion call maps: the same for every row.
struct MappingSetup {
  SourceKind kind;
  int mode;
  const DitherMatrix* matrix;
  const RGBQUAD* colours;  // 256 entries for index sources, unused otherwise
  bool gray_image;         // an image handle whose header marks a gray picture
};

// One result row. Pixel i comes from source column columns[i] and dithers at (x0 + i, y); at 1:1 the columns
// are consecutive. Index sources arrive as one byte per pixel (the core unpacks narrower DIB rows first).
struct RowTask {
  const BYTE* source;
  const int32_t* columns;
  bool consecutive;
  int count;
  int x0;
  int y;
  BYTE* out;
};

using RowMapper = void (*)(const MappingSetup& setup, const RowTask& task);

struct RowPlan {
  RowMapper map = nullptr;  // nullptr: this mode converts nothing
  bool depends_on_y = true;  // false: every result row of one source row is equal, so it is copied
  WORD bit_count = 8;       // of the result: 8, or 24 for SHOW16M's true-colour results
};

// One driver's colour mapping.
struct ColourMapping {
  const char* module_name;  // "SHOW256"; its "PalTab" resource, if any, is loaded at start
  const char* palette_resource;  // nullptr when the driver has none
  WORD palette_entries;          // entries of that resource that are used
  bool padded_size_image;  // biSizeImage counts the row padding (cy × stride) rather than cx × cy
  RowPlan (*plan)(const MappingSetup& setup);
  // Fills the logical palette for a picture; returns the entry count (at most 256).
  WORD (*palette)(WORD bit_count, DWORD clr_used, const RGBQUAD* colours, bool from_handle, int mode,
                  PALETTEENTRY* entries);
};

// Defined by each driver's mapping module.
extern const ColourMapping kColourMapping;

}  // namespace display
