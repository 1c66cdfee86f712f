// Build-time generator of the logo picture: `make-tavrin-logo PATH VERSION` writes TVLOGO.TIF at PATH through the
// program's own image store and FORMAT library, so the file is one the program is sure to read.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "format.h"
#include "imgbank.h"
#include "logo_design.h"
#include "lettering.h"
#include "user/message_box.h"

namespace {

// A 24-bit image object holding the canvas; negative when the image store refused it.
LONG image_of(const Canvas& logo) {
  IMGINFO info{};
  info.ImgHd.wiXdpi = info.ImgHd.wiYdpi = 96;
  info.ImgHd.wiFilebpp = 24;
  info.ImgHd.wiWidth = static_cast<WORD>(logo.width());
  info.ImgHd.wiHeight = static_cast<WORD>(logo.height());
  info.ImgHd.wiFileType = kTypeTiffLzw;
  const LONG image = ALLOC_IMG(&info);
  if (imgbank_failed(image)) return image;
  // Rows of 3 × 400 bytes are already a multiple of 4, the row length the transfer expects.
  static_assert(kLogoWidth * 3 % 4 == 0);
  const RECT all{0, 0, static_cast<int16_t>(logo.width()), static_cast<int16_t>(logo.height())};
  const LONG written = WRITE_RECT(static_cast<DWORD>(image), &all, logo.samples().data(), kRectFullRange, nullptr);
  if (imgbank_failed(written)) {
    FREE_IMG(static_cast<DWORD>(image));
    return written;
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make-tavrin-logo PATH VERSION\n");
    return 2;
  }
  // A build step never opens a window; failures of the libraries go to standard error.
  setenv("TAVRIN_BACKEND", "headless", 1);
  set_message_box_presenter(nullptr);

  const auto logo = draw_logo(argv[2]);
  if (!logo) {
    std::fprintf(stderr, "make-tavrin-logo: the DejaVu faces are missing from %s\n", font_directory().c_str());
    return 1;
  }
  const LONG image = image_of(*logo);
  if (imgbank_failed(image)) return 1;
  const int written = WRITE_IMAGEFILE(0, image, kTypeTiffLzw, argv[1]);
  FREE_IMG(static_cast<DWORD>(image));
  return written == 1 ? 0 : 1;
}
