// Reader cases that outside writers rarely produce, written by hand or by libtiff directly: the inversion of
// min-is-white gray, bitmap run-length deltas and default 16-bit masks, TARGA right-to-left rows and 16-bit colour
// maps, PC Paintbrush runs that cross scan lines, and the kinds of TIFF that only libtiff's colour conversion reads.
#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

#include "stream.h"
#include "test_pictures.h"

namespace format_test {
namespace {

using namespace format;

constexpr Rgb kRed{0, 0, 255, 0}, kGreen{0, 255, 0, 0}, kBlue{255, 0, 0, 0}, kBlack{};

TEST(ReaderCases, MinIsWhiteGrayFromLibtiffIsInverted) {
  const ScratchDirectory scratch;
  const std::string path = scratch.path + "/white.tif";
  const uint8_t samples[2][3] = {{0, 100, 255}, {17, 200, 254}};
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 3);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  for (uint32_t y = 0; y < 2; ++y) TIFFWriteScanline(tif, const_cast<uint8_t*>(samples[y]), y, 0);
  TIFFClose(tif);

  const Decoded d = decode(read_file(path));
  ASSERT_EQ(d.status, Status::kOk);
  EXPECT_TRUE(d.picture.info().gray);
  for (uint32_t y = 0; y < 2; ++y)
    for (uint32_t x = 0; x < 3; ++x) EXPECT_EQ(d.picture.row(y)[x], 255 - samples[y][x]) << x << "," << y;
}

// libtiff's own reading of a whole picture into one RGBA raster, top row first.
RgbImage libtiff_rgba(const std::string& path) {
  RgbImage image;
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (!tif) return image;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &image.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &image.height);
  std::vector<uint32_t> raster(size_t(image.width) * image.height);
  if (TIFFReadRGBAImageOriented(tif, image.width, image.height, raster.data(), ORIENTATION_TOPLEFT, 1)) {
    for (const uint32_t pixel : raster) image.rgb.insert(image.rgb.end(), {uint8_t(TIFFGetR(pixel)),
                                                                           uint8_t(TIFFGetG(pixel)),
                                                                           uint8_t(TIFFGetB(pixel))});
  }
  TIFFClose(tif);
  return image;
}

TEST(ReaderCases, KindsOnlyLibtiffConvertsReadAsLibtiffReadsThemWithinASmallBudget) {
  const ScratchDirectory scratch;
  const std::string source = scratch.path + "/source.ppm", base = scratch.path + "/base.tif";
  write_ppm(source, rgb_of(make_picture(24, false, 37, 19, 5)));
  const struct {
    const char* name;
    const char* command;  // $IN: the source picture, $OUT: the file to make
  } cases[] = {
      {"CMYK in one LZW strip", "convert $IN -depth 8 -colorspace CMYK -compress lzw -define tiff:rows-per-strip=19 $OUT"},
      {"CMYK turned over", "convert $IN -depth 8 -colorspace CMYK -orient bottom-right $OUT"},
      {"CMYK in LZW tiles, rows from the bottom",
       "convert $IN -depth 8 -colorspace CMYK -orient bottom-left TIFF:$OUT.in && tiffcp -c lzw -t -w 16 -l 16 $OUT.in $OUT"},
      {"CIE Lab", "convert $IN -depth 8 -colorspace Lab $OUT"},
  };
  // Less than one strip of these pictures decoded beside its RGBA pixels: only row by row fits.
  const Limits small{65535, 1u << 28, 4096};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = scratch.path + "/made.tif";
    std::string command = c.command;
    for (size_t at; (at = command.find("$IN")) != std::string::npos;) command.replace(at, 3, source);
    for (size_t at; (at = command.find("$OUT")) != std::string::npos;) command.replace(at, 4, out);
    ASSERT_EQ(run(command), 0) << command;
    const RgbImage expected = libtiff_rgba(out);
    ASSERT_EQ(expected.width, 37u);
    const Decoded d = decode(read_file(out), small);
    ASSERT_EQ(d.status, Status::kOk);
    EXPECT_EQ(first_difference(expected, rgb_of(d.picture)), "");
  }
}

// Reading from a file that another process cuts short: pages of a mapped file that are gone would raise SIGBUS.
TEST(ReaderCases, AFileCutShortAfterItWasOpenedReadsAsDamaged) {
  const ScratchDirectory scratch;
  const std::string path = scratch.path + "/cut.tif";
  const struct {
    const char* name;
    uint16_t compression;
    bool tiled;
  } cases[] = {{"one uncompressed strip", COMPRESSION_NONE, false},
               {"one LZW strip", COMPRESSION_LZW, false},
               {"one LZW tile", COMPRESSION_LZW, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_libtiff_rgb(path, rgb_of(make_picture(24, false, 300, 300)), c.compression, c.tiled ? 304 : 0);
    FileInput in;
    ASSERT_TRUE(in.open(path.c_str()));
    ASSERT_EQ(truncate(path.c_str(), 4096), 0);
    MemoryPicture picture;
    EXPECT_EQ(kTiffCodec.read(in, picture, Limits{}), Status::kMalformed);
  }
}

TEST(ReaderCases, BitmapRunLengthDeltaSkipsPixelsThatStayIndexZero) {
  std::vector<uint8_t> b = bmp_header(4, 3, 8, 1);
  b.resize(54 + 1024, 0);
  b[10] = uint8_t((54 + 1024) & 0xFF);
  b[11] = uint8_t((54 + 1024) >> 8);
  b.insert(b.end(), {2, 1,        // bottom row: two pixels of index 1
                     0, 2, 1, 1,  // delta: one right, one up, to column 3 of the middle row
                     1, 2,        // one pixel of index 2
                     0, 1});      // end of the picture
  const Decoded d = decode(b);
  ASSERT_EQ(d.status, Status::kOk);
  const uint8_t expected[3][4] = {{0, 0, 0, 0}, {0, 0, 0, 2}, {1, 1, 0, 0}};
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(d.picture.row(y)[x], expected[y][x]) << x << "," << y;
}

TEST(ReaderCases, SixteenBitBitmapWithoutMasksIsFiveFiveFive) {
  std::vector<uint8_t> b = bmp_header(2, 1, 16, 0);
  b.insert(b.end(), {0x00, 0x7C,    // 0x7C00: red only in 5-5-5 (in 5-6-5 it would mix red and green)
                     0xE0, 0x03});  // 0x03E0: full green in 5-5-5
  const Decoded d = decode(b);
  ASSERT_EQ(d.status, Status::kOk);
  EXPECT_EQ(d.picture.info().bits, 15);
  EXPECT_EQ(colour_at(d.picture, 0, 0), kRed);
  EXPECT_EQ(colour_at(d.picture, 1, 0), kGreen);
}

// A TARGA header: image type, colour map (first, length, entry bits), size, depth and descriptor.
std::vector<uint8_t> tga_header(uint8_t type, uint16_t map_length, uint8_t map_bits, uint16_t width,
                                uint16_t height, uint8_t depth, uint8_t descriptor) {
  return {0, uint8_t(map_length ? 1 : 0), type, 0, 0, uint8_t(map_length), uint8_t(map_length >> 8), map_bits,
          0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), depth,
          descriptor};
}

TEST(ReaderCases, TargaRowsStoredRightToLeftAreMirrored) {
  std::vector<uint8_t> b = tga_header(2, 0, 0, 3, 1, 24, 0x30);  // top first, right to left
  b.insert(b.end(), {255, 0, 0, /**/ 0, 255, 0, /**/ 0, 0, 255});  // blue, green, red from the right edge
  const Decoded d = decode(b);
  ASSERT_EQ(d.status, Status::kOk);
  EXPECT_EQ(colour_at(d.picture, 0, 0), kRed);
  EXPECT_EQ(colour_at(d.picture, 1, 0), kGreen);
  EXPECT_EQ(colour_at(d.picture, 2, 0), kBlue);
}

TEST(ReaderCases, TargaSixteenBitColourMapEntries) {
  std::vector<uint8_t> b = tga_header(1, 3, 16, 3, 1, 8, 0x20);
  b.insert(b.end(), {0x1F, 0x00,    // entry 0: blue
                     0x00, 0x7C,    // entry 1: red
                     0x00, 0x00});  // entry 2: black
  b.insert(b.end(), {1, 0, 2});
  const Decoded d = decode(b);
  ASSERT_EQ(d.status, Status::kOk);
  EXPECT_EQ(colour_at(d.picture, 0, 0), kRed);
  EXPECT_EQ(colour_at(d.picture, 1, 0), kBlue);
  EXPECT_EQ(colour_at(d.picture, 2, 0), kBlack);
}

TEST(ReaderCases, PaintbrushRunsCarryOverIntoTheNextLine) {
  // 8-bit, 3 × 2 pixels, 4 bytes per line: one run of 6 covers line 0 and most of line 1.
  std::vector<uint8_t> b(128, 0);
  b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8;
  b[8] = 2, b[10] = 1;  // xmax 2, ymax 1
  b[65] = 1;            // planes
  b[66] = 4;            // bytes per line
  b.insert(b.end(), {0xC6, 9, 0xC2, 5});
  b.push_back(0x0C);
  for (int i = 0; i < 256; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
  const Decoded d = decode(b);
  ASSERT_EQ(d.status, Status::kOk);
  const uint8_t expected[2][3] = {{9, 9, 9}, {9, 9, 5}};
  for (uint32_t y = 0; y < 2; ++y)
    for (uint32_t x = 0; x < 3; ++x) EXPECT_EQ(d.picture.row(y)[x], expected[y][x]) << x << "," << y;
}

}  // namespace
}  // namespace format_test
