// make-tavrin-icon SIZE OUTPUT.png: the program's icon, scaled for one size of the desktop's icon theme.
#include <png.h>

#include <cstdio>
#include <cstdlib>

#include "icon_raster.h"
#include "program_icon.h"

// Checks the arguments, renders the icon and writes it as a PNG, returning 2 for wrong usage and 1
// for a failed write. A wrong argument count gives size 0, which the range check turns away
// together with text that atoi reads as 0.
int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: make-tavrin-icon SIZE(16-1024) OUTPUT.png\n");
    return 2;
  }
  const IconRaster raster = render_icon(kProgramIconRows, size);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  // Row stride 0 tells libpng that rows follow each other without gaps, 4 × size bytes each, as
  // render_icon lays them out.
  if (!png_image_write_to_file(&image, argv[2], 0, raster.rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "make-tavrin-icon: %s: %s\n", argv[2], image.message);
    return 1;
  }
  return 0;
}
