// What a file's description says without decoding it: size, image type, resolution and the compression byte.
#include <gtest/gtest.h>

#include "test_pictures.h"

namespace format_test {
namespace {

using namespace format;

// Picks a codec from the leading bytes of a file held in memory and asks it for a description,
// with no pixel sink involved. Content that no codec recognises gives kUnsupported and a
// description left at its defaults. One test feeds it TIFF files made by ImageMagick, the other
// feeds it files from the library's own encoder, and both compare the fields with fixed tables.
Description describe_bytes(const std::vector<uint8_t>& bytes, Status* status = nullptr) {
  const Codec* codec = codec_for_content(bytes.data(), std::min(bytes.size(), kHeadBytes));
  Description d;
  MemoryInput in(bytes.data(), bytes.size());
  const Status s = codec ? codec->describe(in, d, Limits{}) : Status::kUnsupported;
  if (status) *status = s;
  return d;
}

TEST(Describe, ReportsTheCompressionByteOfEveryTiffScheme) {
  // Both fax schemes share code 2. Deflate and JPEG have codes of their own here, 5 and 6.
  const struct {
    const char* option;
    uint8_t code;
  } schemes[] = {{"none", 0}, {"group4", 2}, {"fax", 2}, {"rle", 3}, {"lzw", 4}, {"zip", 5}, {"jpeg", 6}};
  const ScratchDirectory scratch;
  const std::string& dir = scratch.path;
  write_ppm(dir + "/in.ppm", rgb_of(make_picture(24, false, 9, 4)));
  for (const auto& s : schemes) {
    SCOPED_TRACE(s.option);
    // Code 2 marks the fax schemes, which need a bilevel picture. It therefore adds the type
    // option to the command and changes the expected image type from 6 to 0.
    const bool bilevel = s.code == 2;
    ASSERT_EQ(run(std::string("convert ") + dir + "/in.ppm " + (bilevel ? "-type bilevel " : "") + "-compress " +
                  s.option + " " + dir + "/out.tif"),
              0);
    Status status;
    const Description d = describe_bytes(read_file(dir + "/out.tif"), &status);
    ASSERT_EQ(status, Status::kOk);
    EXPECT_EQ(d.compression, s.code);
    EXPECT_EQ(d.image_type, bilevel ? 0 : 6);
    EXPECT_EQ(d.info.width, 9u);
    EXPECT_EQ(d.info.height, 4u);
  }
}

TEST(Describe, GivesTypeResolutionAndPlanesOfWrittenFiles) {
  // The planes column follows the file's layout, not just its depth: 4-bit PCX is expected as 4
  // planes, and 24-bit TIFF and PCX as 3. TARGA and GIF rows expect 0 dpi, since their headers
  // have no field for dots per inch.
  const struct {
    const Codec* codec;
    uint8_t compression;
    unsigned bits;
    bool gray;
    uint16_t image_type;
    uint16_t dpi;
    uint8_t planes;
  } cases[] = {
      {&kBmpCodec, kCompressNone, 8, false, 4, 150, 1},  {&kBmpCodec, kCompressNone, 1, false, 0, 150, 1},
      {&kTiffCodec, kCompressLzw, 4, true, 3, 150, 1},   {&kTiffCodec, kCompressNone, 24, false, 6, 150, 3},
      {&kPcxCodec, kCompressPackBits, 24, false, 6, 150, 3}, {&kPcxCodec, kCompressPackBits, 4, false, 2, 150, 4},
      {&kTgaCodec, kCompressRle, 8, true, 5, 0, 1},      {&kGifCodec, kCompressLzw, 2, false, 1, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.codec->name) + " " + std::to_string(c.bits));
    MemoryPicture picture = make_picture(c.bits, c.gray, 21, 6);
    const Description d = describe_bytes(encode(*c.codec, picture, c.compression));
    EXPECT_EQ(d.compression, c.compression);
    EXPECT_EQ(d.image_type, c.image_type);
    EXPECT_EQ(d.info.xdpi, c.dpi);
    EXPECT_EQ(d.planes, c.planes);
    EXPECT_EQ(d.info.width, 21u);
  }
}

}  // namespace
}  // namespace format_test
