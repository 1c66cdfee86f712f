// A picture file as the virtual source's picture: read by the FORMAT library, brought to the chosen depth.
// The file's own size and resolution replace those of the dialog.
#include <vector>

#include "format.h"
#include "imgbank.h"
#include "virtual_picture.h"

namespace {

Rgb colour_of_entry(const RGBQUAD& entry) { return {entry.rgbRed, entry.rgbGreen, entry.rgbBlue}; }

// The stored rows of the image as colours; false when the store refuses.
bool read_colours(DWORD image, const IMGINFO& info, std::vector<Rgb>* colours) {
  const tagImgHeader& header = info.ImgHd;
  const int width = header.wiWidth, height = header.wiHeight, depth = header.wiMembpp;
  const size_t stride = static_cast<size_t>(row_bytes(width, depth));
  std::vector<BYTE> row(stride);
  const bool gray = (header.wiImgAttr & kImgGray) != 0;
  colours->resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    RECT line{0, static_cast<int16_t>(y), static_cast<int16_t>(width), static_cast<int16_t>(y + 1)};
    if (imgbank_failed(READ_RECT(image, &line, row.data(), kRectStorage))) return false;
    Rgb* out = colours->data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      if (depth == 24) {
        out[x] = {row[x * 3], row[x * 3 + 1], row[x * 3 + 2]};
      } else if (depth == 8) {
        out[x] = gray ? Rgb{row[x], row[x], row[x]} : colour_of_entry(info.ColTab[row[x]]);
      } else {
        out[x] = colour_of_entry(info.ColTab[(row[x / 8] >> (7 - x % 8)) & 1]);
      }
    }
  }
  return true;
}

}  // namespace

PictureResult render_file_picture(const VirtualSettings& settings, VirtualPicture* picture) {
  const LONG image = READ_IMAGEFILE(settings.file.c_str(), 0);
  if (image == 0 || imgbank_failed(image)) return PictureResult::Reported;
  const DWORD handle = static_cast<DWORD>(image);
  IMGINFO info{};
  std::vector<Rgb> colours;
  if (imgbank_failed(GET_IMGINFO(handle, &info))) {
    FREE_IMG(handle);
    return PictureResult::Reported;
  }
  const int width = info.ImgHd.wiWidth, height = info.ImgHd.wiHeight;
  const bool usable = width >= 1 && height >= 1 && width <= kVirtualMaxSide && height <= kVirtualMaxSide &&
                      (info.ImgHd.wiMembpp == 1 || info.ImgHd.wiMembpp == 8 || info.ImgHd.wiMembpp == 24);
  const bool read = usable && read_colours(handle, info, &colours);
  FREE_IMG(handle);
  if (!usable) return PictureResult::Unusable;
  if (!read) return PictureResult::Reported;  // the image store has told the user
  const int dpi = info.ImgHd.wiXdpi ? info.ImgHd.wiXdpi : settings.dpi;
  *picture = make_picture(width, height, settings.bits, dpi, colours);
  return PictureResult::Made;
}
