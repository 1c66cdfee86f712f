// Every file type word the library writes, for every depth it accepts, on odd-sized pictures: what is written
// reads back to the same colours here, in libtiff (TIFF) and in ImageMagick.
#include <gtest/gtest.h>
#include <tiffio.h>

#include "test_pictures.h"

namespace format_test {
namespace {

using namespace format;

// Crosses each pairing of codec and compression with the depths it can store, then encodes a
// generated picture of each kind at three sizes. all_cases() builds the list and name_of() labels
// it for the parameterised test, which encodes in memory, decodes the bytes again and compares
// both pictures as RGB. The same bytes then go to a scratch file for the outside readers, so all
// of them judge one encoding. A separate test covers combinations that encoding has to turn down.
struct Case {
  const Codec* codec;
  uint8_t compression;
  unsigned bits;
  bool gray;
};

// GoogleTest needs a distinct name for each case. Depths 4 and 8 occur both in colour and in gray,
// so without the suffix two cases would share one name.
std::string name_of(const Case& c) {
  return std::string(c.codec->name) + "_c" + std::to_string(c.compression) + "_" + std::to_string(c.bits) +
         (c.gray ? "gray" : "");
}

std::vector<Case> all_cases() {
  struct Depth {
    unsigned bits;
    bool gray;
  };
  const Depth every[] = {{1, false}, {2, false}, {4, false}, {8, false}, {4, true}, {8, true}, {24, false}};
  struct Written {
    const Codec* codec;
    uint8_t compression;
  };
  const Written types[] = {{&kBmpCodec, kCompressNone},   {&kPcxCodec, kCompressPackBits},
                           {&kTgaCodec, kCompressNone},   {&kTgaCodec, kCompressRle},
                           {&kTiffCodec, kCompressNone},  {&kTiffCodec, kCompressLzw},
                           {&kTiffCodec, kCompressPackBits}, {&kGifCodec, kCompressLzw}};
  std::vector<Case> cases;
  // Eight pairings times seven depths give 56 cases. GIF holds at most 8 bits per pixel, so its
  // 24-bit case drops out and 55 remain.
  for (const Written& t : types)
    for (const Depth& d : every)
      if (!(t.codec == &kGifCodec && d.bits > 8)) cases.push_back({t.codec, t.compression, d.bits, d.gray});
  // CCITT codes bilevel pixels only, so it stays outside the product and joins as a single 1-bit
  // case.
  cases.push_back({&kTiffCodec, kCompressCcitt, 1, false});
  return cases;
}

std::string extension_of(const Codec& codec) {
  switch (codec.format) {
    case kFormatBmp: return "bmp";
    case kFormatGif: return "gif";
    case kFormatPcx: return "pcx";
    case kFormatTiff: return "tif";
    default: return "tga";
  }
}

class RoundTrip : public testing::TestWithParam<Case> {};

TEST_P(RoundTrip, ReadsBackTheSameColoursHereAndElsewhere) {
  const Case c = GetParam();
  const ScratchDirectory scratch;
  const std::string& dir = scratch.path;
  // None of these widths is a multiple of 8, so 1-bit rows end inside a byte: 13 pixels take two
  // bytes and leave 3 bits over.
  for (auto [width, height] : {std::pair{1u, 1u}, {13u, 7u}, {67u, 5u}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    MemoryPicture original = make_picture(c.bits, c.gray, width, height);
    // Starts as a failure, so the assertion passes only if encode() really stores kOk.
    Status written = Status::kReported;
    const std::vector<uint8_t> bytes = encode(*c.codec, original, c.compression, &written);
    ASSERT_EQ(written, Status::kOk);

    const Decoded back = decode(bytes);
    ASSERT_EQ(back.status, Status::kOk);
    EXPECT_EQ(back.codec, c.codec);
    EXPECT_EQ(back.picture.info().file_type, file_type_word(c.codec->format, c.compression));
    const RgbImage expected = rgb_of(original);
    EXPECT_EQ(first_difference(expected, rgb_of(back.picture)), "");
    // The two resolutions differ, so swapped axes would show.
    if (c.codec == &kTiffCodec || c.codec == &kBmpCodec) {
      EXPECT_EQ(back.picture.info().xdpi, 150);
      EXPECT_EQ(back.picture.info().ydpi, 75);
    }

    const std::string path = dir + "/picture." + extension_of(*c.codec);
    write_file(path, bytes);
    EXPECT_EQ(first_difference(expected, imagemagick_decode(path)), "") << "ImageMagick";
    if (c.codec == &kTiffCodec) {
      TIFF* tif = TIFFOpen(path.c_str(), "r");
      ASSERT_NE(tif, nullptr);
      std::vector<uint32_t> raster(size_t(width) * height);
      // The top-left orientation puts the top row first, as first_difference() needs to match the
      // rows of the expected image; libtiff's plain RGBA call starts at the bottom.
      ASSERT_TRUE(TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 1));
      TIFFClose(tif);
      RgbImage seen{width, height, {}};
      for (uint32_t p : raster) seen.rgb.insert(seen.rgb.end(), {uint8_t(TIFFGetR(p)), uint8_t(TIFFGetG(p)), uint8_t(TIFFGetB(p))});
      EXPECT_EQ(first_difference(expected, seen), "") << "libtiff";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllWrittenTypes, RoundTrip, testing::ValuesIn(all_cases()),
                         [](const testing::TestParamInfo<Case>& info) { return name_of(info.param); });

// GIF stores palette indices rather than 24-bit colour, CCITT has no gray levels, and bitmap
// run-length coding exists for 4 and 8 bits but not for 24.
TEST(Writing, RefusesWhatAFileTypeCannotHold) {
  MemoryPicture colour = make_picture(24, false, 5, 5);
  MemoryPicture gray = make_picture(8, true, 5, 5);
  Status status = Status::kOk;
  encode(kGifCodec, colour, kCompressLzw, &status);
  EXPECT_EQ(status, Status::kCannotSave);
  encode(kTiffCodec, gray, kCompressCcitt, &status);
  EXPECT_EQ(status, Status::kCannotSave);
  encode(kBmpCodec, colour, kCompressRle, &status);
  EXPECT_EQ(status, Status::kCannotSave);
}

}  // namespace
}  // namespace format_test
