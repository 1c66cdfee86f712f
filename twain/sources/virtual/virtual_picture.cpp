// Test card, grey ramp and black-and-white pattern, and the conversion of colours to 1, 4, 8 or 24 bits.
// Grey levels use integer weights 77/150/29 (sum 256) so that every platform computes the same bytes.
#include "virtual_picture.h"

namespace {

// The eight bars of a classic test card, brightest first.
constexpr Rgb kBars[8] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                          {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};

// With weights that sum to 256 the shift divides exactly: white gives 255 * 256 >> 8 = 255, and
// pure red 77 * 255 >> 8 = 76.
BYTE grey_of(Rgb c) { return static_cast<BYTE>((77 * c.r + 150 * c.g + 29 * c.b) >> 8); }

// Runs from 0 at the first position to 255 at the last, rounding down: position 50 of 101 gives 50
// * 255 / 100 = 127. A length of 1 would divide by zero, so it gives 0.
BYTE ramp(int position, int length) {
  return length > 1 ? static_cast<BYTE>(position * 255 / (length - 1)) : 0;
}

}  // namespace

Rgb picture_colour(PictureKind kind, int x, int y, int width, int height) {
  switch (kind) {
    case PictureKind::GreyRamp: {
      const BYTE level = ramp(x, width);
      return {level, level, level};
    }
    case PictureKind::Pattern: {
      // The squares are 8 pixels wide and high. (0, 0) is white, (8, 0) has the sum 1 and is
      // black, and (8, 8) is white again.
      const bool white = ((x / 8) + (y / 8)) % 2 == 0;
      const BYTE level = white ? 255 : 0;
      return {level, level, level};
    }
    // At a width of 256 each bar is 32 pixels wide, so x = 40 gives 40 * 8 / 256 = 1, the yellow
    // bar.
    default: {
      // Bars over the upper three quarters, a red-to-blue ramp below them.
      if (y < height * 3 / 4) return kBars[x * 8 / width];
      const BYTE t = ramp(x, width);
      return {static_cast<BYTE>(255 - t), 0, t};
    }
  }
}

VirtualPicture make_picture(int width, int height, int bits, int dpi, const std::vector<Rgb>& colours) {
  VirtualPicture picture{ScanFormat{width, height, bits, dpi}, {}};
  const size_t stride = static_cast<size_t>(row_bytes(width, bits));
  // The rows must start as zeros, because the 4-bit and 1-bit cases only set bits with OR.
  picture.rows.assign(stride * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    BYTE* row = picture.rows.data() + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const Rgb c = colours[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      switch (bits) {
        case 24:
          row[x * 3] = c.r;
          row[x * 3 + 1] = c.g;
          row[x * 3 + 2] = c.b;
          break;
        case 8: row[x] = grey_of(c); break;
        // The left pixel of each pair goes into the high half of the byte, as the top four bits of
        // its grey level.
        case 4: row[x / 2] |= static_cast<BYTE>((grey_of(c) >> 4) << (x % 2 == 0 ? 4 : 0)); break;
        default:
          // Grey 128 and above becomes a set bit, leftmost pixel in the highest bit: x = 10 sets
          // 0x20 in byte 1.
          if (grey_of(c) >= 128) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
          break;
      }
    }
  }
  return picture;
}

PictureResult render_picture(const VirtualSettings& settings, VirtualPicture* picture) {
  // The depth is checked before the kind, since a picture file is brought to this depth too.
  if (settings.bits != 1 && settings.bits != 4 && settings.bits != 8 && settings.bits != 24) {
    return PictureResult::Unusable;
  }
  if (settings.kind == PictureKind::File) return render_file_picture(settings, picture);
  const int w = settings.width, h = settings.height;
  if (w < 1 || h < 1 || w > kVirtualMaxSide || h > kVirtualMaxSide) return PictureResult::Unusable;
  // At the largest size this takes 8192 * 8192 * 3 bytes, about 201 million; a failed allocation
  // is caught in virtual_scan.
  std::vector<Rgb> colours(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) colours[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
        picture_colour(settings.kind, x, y, w, h);
  }
  *picture = make_picture(w, h, settings.bits, settings.dpi, colours);
  return PictureResult::Made;
}
