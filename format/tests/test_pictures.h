// Pictures, files and outside readers for the format tests: synthetic odd-sized pictures, running a codec on
// bytes, and ImageMagick's own decoding of a file as the reference to compare with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codec.h"

namespace format_test {

using format::MemoryPicture;
using format::Rgb;

// A picture of the given depth with varied pixels; indexed pictures get a palette of distinct colours.
MemoryPicture make_picture(unsigned bits, bool gray, uint32_t width, uint32_t height, unsigned seed = 1);
// The colour a pixel shows, whatever the picture's depth.
Rgb colour_at(const MemoryPicture& picture, uint32_t x, uint32_t y);

struct Decoded {
  format::Status status = format::Status::kOk;
  const format::Codec* codec = nullptr;
  MemoryPicture picture;
};
Decoded decode(const std::vector<uint8_t>& bytes, const format::Limits& limits = {});
std::vector<uint8_t> encode(const format::Codec& codec, MemoryPicture& picture, uint8_t compression,
                            format::Status* status = nullptr);

// The 54 bytes of a bitmap's file and info headers; the data follows them (palettes move the data offset).
std::vector<uint8_t> bmp_header(int32_t width, int32_t height, uint16_t bits, uint32_t compression);

std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);
// A fresh directory for one test's files, removed with everything in it when the test ends.
struct ScratchDirectory {
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  std::string path;
};
int run(const std::string& command);

// An RGB picture as an outside program sees it.
struct RgbImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;
};
RgbImage imagemagick_decode(const std::string& path);  // width 0 when ImageMagick could not read it
void write_ppm(const std::string& path, const RgbImage& image);
RgbImage rgb_of(const MemoryPicture& picture);
// An 8-bit RGB TIFF written by libtiff: one strip, or square tiles of `tile_side` (a multiple of 16) when not 0.
void write_libtiff_rgb(const std::string& path, const RgbImage& image, uint16_t compression, uint32_t tile_side = 0);
// Empty when every sample agrees within `tolerance`; otherwise where the first difference is.
std::string first_difference(const RgbImage& expected, const RgbImage& actual, int tolerance = 0);

}  // namespace format_test
