// Reading device-independent bitmaps: header checks and the device colour of each pixel.
// A header is trusted only after its size, depth, compression and dimensions were checked.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/axis_map.h"
#include "gdi/gdi_objects.h"

struct DibSource {
  int width = 0, height = 0;  // height is positive; top_down says the row order
  bool top_down = false;
  int bit_count = 0;
  size_t stride = 0;
  const uint8_t* bits = nullptr;
  std::vector<uint32_t> colours;  // device pixels for the colour table (depths 1, 4, 8)

  // Pixel at column x of DIB row y counted from the bottom, as the classic functions count rows.
  uint32_t pixel(int x, int y_from_bottom) const;
  // The same pixels for a run of columns of one row, a whole row at a time for the common depths.
  void read_row(int y_from_bottom, const ColumnRun& columns, int count, uint32_t* out) const;

 private:
  const uint8_t* row_bits(int y_from_bottom) const {
    return bits + static_cast<size_t>(top_down ? height - 1 - y_from_bottom : y_from_bottom) * stride;
  }
};

// False for a malformed or unsupported header (RLE, other depths) or missing bits.
bool dib_source(const DeviceContext& dc, const BITMAPINFO* info, const void* bits, UINT usage, bool mono,
                DibSource& out);
