// Files written by ImageMagick and libtiff's tools, made at test time from one small picture, read here and
// compared with ImageMagick's own reading of the same file.
#include <gtest/gtest.h>

#include "test_pictures.h"

namespace format_test {
namespace {

using namespace format;

// Runs one shell command per table row to make a file with outside tools, then reads that file
// with the library and checks depth, file type word and colours. The test fills the placeholders
// of the command with paths in a fresh scratch directory, so rows share no files. The row's name
// does double duty: it labels the test and its beginning decides the extension of the file made. A
// new format variant therefore usually needs only a new row.
struct Fixture {
  const char* name;
  const char* command;  // $IN: the source picture (PPM), $OUT: the file to make, $DIR: the scratch directory
  unsigned bits;        // expected bits per pixel of the read picture
  // Zero cannot stand for "not checked" here because 0x0000 is the word expected of bitmaps.
  int file_type;        // expected file type word, -1 when not checked
  int tolerance = 0;    // samples may differ this much from ImageMagick (16-bit rounding, JPEG)
};

// In the words, the low byte is the format and the high byte the compression, so 0x0304 is TIFF
// (4) with PackBits (3). The word does not always name the exact scheme in the file: deflate and
// JPEG TIFFs are expected to read as 0x0404, the same as LZW, and a run-length bitmap as 0x0000.
// Depth is that of the picture after reading, so 16-bit gray expects 8, and CMYK or 32-bit files
// expect 24.
const Fixture kFixtures[] = {
    {"bmp_24", "convert $IN BMP3:$OUT", 24, 0x0000},
    {"bmp_8", "convert $IN -colors 200 -type palette BMP3:$OUT", 8, 0x0000},
    {"bmp_8_rle", "convert $IN -colors 200 -type palette -compress RLE BMP3:$OUT", 8, 0x0000},
    {"bmp_4", "convert $IN -colors 16 -type palette BMP3:$OUT", 4, 0x0000},
    {"bmp_1", "convert $IN -type bilevel BMP3:$OUT", 1, 0x0000},
    {"bmp_565", "convert $IN -define bmp:subtype=RGB565 BMP:$OUT", 16, 0x0000, 4},
    {"bmp_555", "convert $IN -define bmp:subtype=RGB555 BMP:$OUT", 15, 0x0000, 4},
    {"bmp_32_alpha", "convert $IN -alpha set BMP:$OUT", 24, 0x0000},
    {"bmp_v5_header", "convert $IN BMP:$OUT", 24, 0x0000},
    {"bmp_os2", "convert $IN BMP2:$OUT", 24, 0x0000},
    {"pcx_24", "convert $IN PCX:$OUT", 24, 0x0303},
    {"pcx_8", "convert $IN -colors 200 -type palette PCX:$OUT", 8, 0x0303},
    {"pcx_1", "convert $IN -type bilevel PCX:$OUT", 0, 0x0303},
    {"pcx_16", "convert $IN -colors 16 -type palette PCX:$OUT", 0, 0x0303},
    {"tga_24", "convert $IN TGA:$OUT", 24, 0x0005},
    {"tga_24_rle", "convert $IN -compress RLE TGA:$OUT", 24, 0x0105},
    {"tga_mapped", "convert $IN -colors 200 -type palette TGA:$OUT", 8, 0x0005},
    {"tga_mapped_rle", "convert $IN -colors 200 -type palette -compress RLE TGA:$OUT", 8, 0x0105},
    {"tga_gray", "convert $IN -type grayscale TGA:$OUT", 8, 0x0005},
    {"tga_32", "convert $IN -alpha set TGA:$OUT", 24, 0x0005},
    {"gif_256", "convert $IN -colors 200 GIF:$OUT", 8, 0x0402},
    {"gif_interlaced", "convert $IN -colors 200 -interlace GIF GIF:$OUT", 8, 0x0402},
    {"gif_4", "convert $IN -colors 4 GIF:$OUT", 0, 0x0402},
    {"gif_2", "convert $IN -type bilevel GIF:$OUT", 1, 0x0402},
    {"gif_87a", "convert $IN -colors 60 GIF87:$OUT", 8, 0x0402},
    {"gif_animated", "convert $IN -colors 60 \\( $IN -negate \\) GIF:$OUT", 8, 0x0402},
    {"tiff_none", "convert $IN -compress none TIFF:$OUT", 24, 0x0004},
    {"tiff_lzw", "convert $IN -compress lzw TIFF:$OUT", 24, 0x0404},
    {"tiff_deflate", "convert $IN -compress zip TIFF:$OUT", 24, 0x0404},
    {"tiff_packbits", "convert $IN -compress rle TIFF:$OUT", 24, 0x0304},
    {"tiff_jpeg_ycbcr", "convert $IN -compress jpeg TIFF:$OUT", 24, 0x0404, 3},
    {"tiff_gray", "convert $IN -type grayscale -depth 8 TIFF:$OUT", 8, 0x0004},
    {"tiff_gray_16", "convert $IN -type grayscale -depth 16 TIFF:$OUT", 8, 0x0004, 1},
    {"tiff_gray_4", "convert $IN -type grayscale -depth 4 TIFF:$OUT", 4, 0x0004},
    {"tiff_gray_2", "convert $IN -type grayscale -depth 2 TIFF:$OUT", 2, 0x0004},
    {"tiff_min_is_white", "convert $IN -type grayscale -define tiff:photometric=min-is-white TIFF:$OUT", 8, 0x0004},
    {"tiff_rgb_16", "convert $IN -depth 16 TIFF:$OUT", 24, 0x0004, 1},
    {"tiff_cmyk", "convert $IN -colorspace CMYK TIFF:$OUT", 24, 0x0004, 2},
    {"tiff_cmyk_lzw_one_strip", "convert $IN -colorspace CMYK -compress lzw -define tiff:rows-per-strip=19 TIFF:$OUT",
     24, 0x0404, 2},
    {"tiffcp_cmyk_tiles", "convert $IN -colorspace CMYK $DIR/base.tif && tiffcp -c lzw -t -w 16 -l 16 $DIR/base.tif $OUT",
     24, 0x0404, 2},
    {"tiffcp_cmyk_separate", "convert $IN -colorspace CMYK $DIR/base.tif && tiffcp -p separate $DIR/base.tif $OUT", 24,
     0x0004, 2},

    {"tiff_palette", "convert $IN -colors 200 -type palette TIFF:$OUT", 8, 0x0004, 1},
    {"tiff_palette_4", "convert $IN -colors 16 -type palette -depth 4 TIFF:$OUT", 0, -1},
    {"tiff_g4", "convert $IN -type bilevel -compress group4 TIFF:$OUT", 1, 0x0204},
    {"tiff_g3", "convert $IN -type bilevel -compress fax TIFF:$OUT", 1, 0x0204},
    {"tiff_tiles", "convert $IN -define tiff:tile-geometry=16x16 TIFF:$OUT", 24, 0x0004},
    {"tiff_planes", "convert $IN -interlace plane TIFF:$OUT", 24, 0x0004},
    {"tiff_two_pages", "convert $IN \\( $IN -negate \\) TIFF:$OUT", 24, 0x0004},
    {"tiffcp_lzw_tiles", "convert $IN $DIR/base.tif && tiffcp -c lzw -t -w 16 -l 16 $DIR/base.tif $OUT", 24, 0x0404},
    {"tiffcp_separate", "convert $IN $DIR/base.tif && tiffcp -p separate $DIR/base.tif $OUT", 24, 0x0004},
    {"tiffcp_separate_lzw_tiles",
     "convert $IN $DIR/base.tif && tiffcp -c lzw:2 -p separate -t -w 16 -l 16 $DIR/base.tif $OUT", 24, 0x0404},
    {"tiffcp_jpeg_strips", "convert $IN $DIR/base.tif && tiffcp -c jpeg -r 16 $DIR/base.tif $OUT", 24, 0x0404, 3},
    {"tiffcp_gray_tiles",
     "convert $IN -type grayscale $DIR/base.tif && tiffcp -t -w 16 -l 16 $DIR/base.tif $OUT", 8, 0x0004},
    {"tiffcp_g3_2d",
     "convert $IN -type bilevel -depth 1 $DIR/base.tif && tiffcp -c g3:2d $DIR/base.tif $OUT", 1, 0x0204},
    {"tiffcp_bilevel_tiles",
     "convert $IN -type bilevel -depth 1 $DIR/base.tif && tiffcp -c g4 -t -w 16 -l 16 $DIR/base.tif $OUT", 1, 0x0204},
};

class ReferenceFile : public testing::TestWithParam<Fixture> {};

// Replaces every occurrence, which rows such as gif_animated need because they name $IN twice. The
// search resumes after the inserted value, so a value that contains the key cannot make the loop
// run forever.
std::string substitute(std::string text, const std::string& key, const std::string& value) {
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

TEST_P(ReferenceFile, ReadsAsImageMagickSeesIt) {
  const Fixture& f = GetParam();
  const ScratchDirectory scratch;
  const std::string& dir = scratch.path;
  const std::string name = f.name;
  // rfind() with position 0 matches only at the start of the name. Both "tiff_none" and
  // "tiffcp_separate" give "tif", while other names give their first three letters, as "bmp_565"
  // gives "bmp". A new row's name has to follow this pattern.
  const std::string extension = name.rfind("tiff", 0) == 0 ? "tif" : name.substr(0, 3);
  const std::string in = dir + "/source.ppm", out = dir + "/made." + extension;
  // The size is chosen against the commands: 37 × 19 cut into 16 × 16 tiles needs 3 across and 2
  // down, with only 5 columns and 3 rows of picture in the last ones. It also makes
  // rows-per-strip=19 put the whole picture in one strip.
  write_ppm(in, rgb_of(make_picture(24, false, 37, 19, 3)));
  // Each later pass also scans the paths already inserted, so the scratch path must not contain a
  // placeholder itself.
  std::string command = substitute(substitute(substitute(f.command, "$IN", in), "$OUT", out), "$DIR", dir);
  // In rows that join two tools with &&, a failure of either one makes the result nonzero, so the
  // test stops before reading a file that was not made.
  ASSERT_EQ(run(command), 0) << command;

  const Decoded d = decode(read_file(out));
  ASSERT_EQ(d.status, Status::kOk);
  // Zero means that the row leaves the depth open, as for pcx_16 and gif_4; the colours are still
  // compared.
  if (f.bits) {
    EXPECT_EQ(d.picture.info().bits, f.bits);
  }
  if (f.file_type >= 0) {
    EXPECT_EQ(d.picture.info().file_type, f.file_type);
  }
  // The reference is ImageMagick's reading of the made file, not the source picture, because
  // reducing the palette, converting to bilevel or compressing as JPEG has already changed the
  // colours. With the default tolerance of 0 the samples must match exactly.
  EXPECT_EQ(first_difference(imagemagick_decode(out), rgb_of(d.picture), f.tolerance), "");
}

// The row names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(MadeByOthers, ReferenceFile, testing::ValuesIn(kFixtures),
                         [](const testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace format_test
