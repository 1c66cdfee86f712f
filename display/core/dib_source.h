// Reading a packed DIB's header and colour table: only uncompressed bottom-up DIBs of 1, 4, 8 or 24 bits.
// The colour table is copied no further than the entries the header says exist.
#pragma once

#include <array>

#include "windows.h"
#include "wingdi.h"

namespace display {

struct DibSource {
  int width = 0;
  int height = 0;
  int bit_count = 0;
  DWORD clr_used = 0;  // biClrUsed as given
  size_t stride = 0;
  const BYTE* bits = nullptr;
  std::array<RGBQUAD, 256> colours{};  // entries past the DIB's own table are black
};

// False for a DIB the drivers cannot read (null, compressed, top-down, other depths, absurd sizes).
bool read_dib(const BITMAPINFO* info, const void* bits, DibSource& dib);
// The header and colour table only, as the palette functions need them; any depth is accepted.
bool read_dib_colours(const BITMAPINFO* info, DibSource& dib);

}  // namespace display
