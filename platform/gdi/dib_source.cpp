// Device-independent bitmap rows to device pixels, with DIB_RGB_COLORS or DIB_PAL_COLORS colour tables.
// Dimensions are limited so that a corrupt header cannot make a row offset overflow.
#include "gdi/dib_source.h"

#include <algorithm>

#include "gdi/dc_target.h"
#include "gdi/device_colors.h"

bool dib_source(const DeviceContext& dc, const BITMAPINFO* info, const void* bits, UINT usage, bool mono,
                DibSource& out) {
  if (!info || !bits) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > 4096) return false;
  if (h.biCompression != BI_RGB || h.biPlanes != 1) return false;
  if (h.biWidth <= 0 || h.biWidth > 32767 || h.biHeight == 0 || h.biHeight < -32767 || h.biHeight > 32767) return false;
  const int bc = h.biBitCount;
  if (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32) return false;
  out.width = h.biWidth;
  out.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  out.top_down = h.biHeight < 0;
  out.bit_count = bc;
  out.stride = ((static_cast<size_t>(out.width) * bc + 31) / 32) * 4;
  out.bits = static_cast<const uint8_t*>(bits);
  out.colours.clear();
  if (bc <= 8) {
    const size_t max_entries = size_t{1} << bc;
    const size_t entries = h.biClrUsed ? std::min<size_t>(h.biClrUsed, max_entries) : max_entries;
    const uint8_t* table = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    out.colours.assign(max_entries, 0);
    for (size_t i = 0; i < entries; ++i) {
      COLORREF c;
      if (usage == DIB_PAL_COLORS) {
        const WORD index = static_cast<WORD>(table[2 * i] | (table[2 * i + 1] << 8));
        c = PALETTEINDEX(index);
      } else {
        const RGBQUAD& q = reinterpret_cast<const RGBQUAD*>(table)[i];
        c = PALETTERGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
      }
      out.colours[i] = dc_pixel(dc, c, mono);
    }
  }
  return true;
}

// Consecutive 24-bit pixels, the commonest rows of all. Each pixel but the last reads the next one's first byte
// too, so that the compiler can load each pixel as one word; that byte is masked off.
static void copy_bgr_run(const uint8_t* p, int count, uint32_t* out) {
  int i = 0;
  for (; i + 1 < count; ++i, p += 3)
    out[i] = static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24) & 0xFFFFFFu;
  if (i < count) out[i] = static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
}

uint32_t DibSource::pixel(int x, int y) const {
  const uint8_t* row = row_bits(y);
  switch (bit_count) {
    case 1: return colours[(row[x >> 3] >> (7 - (x & 7))) & 1];
    case 4: return colours[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
    case 8: return colours[row[x]];
    case 16: {
      const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
      const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      return nearest_device_pixel(((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2));
    }
    case 24: return nearest_device_pixel((row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x]);
    default: return nearest_device_pixel((row[4 * x + 2] << 16) | (row[4 * x + 1] << 8) | row[4 * x]);
  }
}

void DibSource::read_row(int y, const ColumnRun& columns, int count, uint32_t* out) const {
  const uint8_t* row = row_bits(y);
  // On the 24-bit display every colour shows as itself, so true-colour rows need no nearest-colour search.
  const bool true_colour = display_depth() == 24;
  if (bit_count == 8) {
    const uint32_t* table = colours.data();
    read_run(columns, count, out, [row, table](int x) { return table[row[x]]; });
  } else if (bit_count == 24 && true_colour && !columns.map) {
    copy_bgr_run(row + 3 * static_cast<size_t>(columns.first), count, out);
  } else if (bit_count == 24 && true_colour) {
    read_run(columns, count, out, [row](int x) {
      const uint8_t* p = row + 3 * x;
      return static_cast<uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
    });
  } else if (bit_count == 32 && true_colour) {
    read_run(columns, count, out, [row](int x) {
      const uint8_t* p = row + 4 * x;
      return static_cast<uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
    });
  } else {
    read_run(columns, count, out, [this, y](int x) { return pixel(x, y); });
  }
}
