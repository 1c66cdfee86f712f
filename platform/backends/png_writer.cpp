// Writes the screen as an 8-bit RGB PNG through libpng; used by tests and the demo to look at the layer.
#include <png.h>

#include <cstdio>
#include <vector>

#include "backends/backend.h"
#include "gdi/screen.h"
#include "testing_screen.h"

namespace tavrin_testing {

bool write_screen_png(const char* path) {
  backend();  // the screen gets its size when the backend starts
  const Surface& screen = screen_surface();
  if (!path || screen.width <= 0 || screen.height <= 0) return false;
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, screen.width, screen.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(screen.width) * 3);
    for (int y = 0; y < screen.height; ++y) {
      const uint32_t* in = screen.row(y);
      for (int x = 0; x < screen.width; ++x) {
        row[3 * x] = static_cast<png_byte>(in[x] >> 16);
        row[3 * x + 1] = static_cast<png_byte>(in[x] >> 8);
        row[3 * x + 2] = static_cast<png_byte>(in[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return std::fclose(file) == 0 && ok;
}

}  // namespace tavrin_testing
