// Scaling of the program's icon: each output pixel is the area-weighted mean of the source pixels it covers,
// with colours weighted by their alpha so that the transparent surround never darkens an edge.
#include "icon_raster.h"

#include <algorithm>

namespace {

constexpr int kSource = 32;

// The 16 colours of a 4-bit display, as the icon was drawn for them.
constexpr uint32_t kVgaColours[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                      0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                      0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The colour of one source pixel as 0xRRGGBB, or -1 for a transparent one.
long source_pixel(const char* const* rows, int x, int y) {
  const char digit = rows[y][x];
  if (digit >= '0' && digit <= '9') return kVgaColours[digit - '0'];
  if (digit >= 'A' && digit <= 'F') return kVgaColours[digit - 'A' + 10];
  return -1;
}

}  // namespace

IconRaster render_icon(const char* const* rows, int size) {
  IconRaster raster;
  raster.size = size;
  raster.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  // Coordinates in units of 1/size of a source pixel keep the coverage exact in integers.
  for (int oy = 0; oy < size; ++oy) {
    for (int ox = 0; ox < size; ++ox) {
      uint64_t red = 0, green = 0, blue = 0, covered = 0;
      const int x0 = ox * kSource, x1 = x0 + kSource, y0 = oy * kSource, y1 = y0 + kSource;
      for (int sy = y0 / size; sy * size < y1; ++sy) {
        const int height = std::min(y1, (sy + 1) * size) - std::max(y0, sy * size);
        for (int sx = x0 / size; sx * size < x1; ++sx) {
          const long colour = source_pixel(rows, sx, sy);
          if (colour < 0) continue;
          const int width = std::min(x1, (sx + 1) * size) - std::max(x0, sx * size);
          const uint64_t area = static_cast<uint64_t>(height) * static_cast<uint64_t>(width);
          red += area * ((colour >> 16) & 0xFF);
          green += area * ((colour >> 8) & 0xFF);
          blue += area * (colour & 0xFF);
          covered += area;
        }
      }
      if (covered == 0) continue;
      const uint64_t whole = static_cast<uint64_t>(kSource) * kSource;
      uint8_t* pixel = &raster.rgba[(static_cast<size_t>(oy) * size + ox) * 4];
      pixel[0] = static_cast<uint8_t>((red + covered / 2) / covered);
      pixel[1] = static_cast<uint8_t>((green + covered / 2) / covered);
      pixel[2] = static_cast<uint8_t>((blue + covered / 2) / covered);
      pixel[3] = static_cast<uint8_t>((covered * 255 + whole / 2) / whole);
    }
  }
  return raster;
}
