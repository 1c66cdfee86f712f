// The program's 32×32 icon as RGBA pixels at any size, for the desktop's icon theme.
// Pixels stay crisp at whole multiples of 32; other sizes average the source area each pixel covers.
#pragma once

#include <cstdint>
#include <vector>

struct IconRaster {
  int size = 0;
  std::vector<uint8_t> rgba;  // size × size pixels, 4 bytes each, top row first, alpha not premultiplied
};

// rows: 32 strings of 32 hex digits '0'–'F' (the 16 classic VGA colours) or '.' (transparent).
IconRaster render_icon(const char* const* rows, int size);
