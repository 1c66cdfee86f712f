// Finding the codec for a file's content or for a file type word, and the helpers every codec shares.
// Recognition looks at content only: a file's name never decides how it is read.
#include <cmath>

#include "codec.h"

namespace format {

namespace {
// Both lookups walk this one table in order and return a pointer to a constant codec, or null when
// none fits. The content lookup takes the first codec that accepts the head, so a looser test
// belongs further back. The other functions keep no state and convert sizes, depths, gray levels
// and resolutions.
const Codec* const kByContent[] = {&kTiffCodec, &kGifCodec, &kBmpCodec, &kPcxCodec, &kTgaCodec};
}

const Codec* codec_for_content(const uint8_t* head, size_t size) {
  for (const Codec* codec : kByContent)
    if (codec->recognise(head, size)) return codec;
  return nullptr;
}

const Codec* codec_for_format(uint8_t format) {
  for (const Codec* codec : kByContent)
    if (codec->format == format) return codec;
  return nullptr;
}

Status check_size(uint64_t width, uint64_t height, const Limits& limits) {
  if (width == 0 || height == 0) return Status::kMalformed;
  if (width > limits.max_side || height > limits.max_side || width * height > limits.max_pixels)
    return Status::kTooLarge;
  return Status::kOk;
}

uint16_t image_type_of(unsigned bits, bool gray) {
  switch (bits) {
    case 1: return 0;
    case 2: return 1;
    // Gray changes the answer only at 4 and 8 bits; a depth without its own case, such as 24,
    // gives 6.
    case 4: return gray ? 3 : 2;
    case 8: return gray ? 5 : 4;
    case 12: return 7;
    case 15: return 8;
    case 16: return 9;
    case 18: return 10;
    default: return 6;
  }
}

void fill_gray_ramp(PictureInfo& info) {
  for (unsigned i = 0; i < 256; ++i) info.palette[i] = Rgb{uint8_t(i), uint8_t(i), uint8_t(i), 0};
  info.colors = 256;
}

void fill_gray_levels(PictureInfo& info, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    // Needs a count of at least 2, as the divisor is count - 1; 16 levels give steps of 17.
    const auto level = uint8_t(i * 255 / (count - 1));
    info.palette[i] = Rgb{level, level, level, 0};
  }
  info.colors = uint16_t(count);
}

void make_expand_table(unsigned width, uint8_t* table) {
  const unsigned max = (1u << width) - 1;
  // Adding max / 2 rounds to nearest: for width 5, sample 16 gives (4080 + 15) / 31 = 132.
  for (unsigned v = 0; v <= max; ++v) table[v] = uint8_t((v * 255 + max / 2) / max);
}

uint16_t dpi_from_metres(int64_t pixels_per_metre) {
  if (pixels_per_metre <= 0) return 0;
  const double dpi = std::round(double(pixels_per_metre) * 0.0254);
  return dpi > 65535 ? 65535 : uint16_t(dpi);
}

uint32_t metres_from_dpi(uint16_t dpi) { return uint32_t(std::lround(dpi / 0.0254)); }

}  // namespace format
