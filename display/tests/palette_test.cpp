// The palettes of every driver: entry counts per picture kind and mode, and the entries that matter.
#include "driver_fixture.h"

namespace {

// Checks the palettes that the drivers return for small synthetic pictures, by entry count over a
// table of cases and then by colour. A picture kind and a mode go with a driver to palette_of,
// which builds the picture, asks for the palette and drops the picture again, leaving the handle
// to its caller. The size test deletes that handle itself, while the colour tests pass it to
// entries_of, which copies the entries out and deletes it. Tests whose result hangs on a
// particular gamma set it before they ask for the palette.
enum class Picture { kImage24, kImage8, kImage1, kDib8Of16, kDib24, kDib1 };

struct PaletteCase {
  const char* driver;
  Picture picture;
  int16_t mode;
  UINT entries;
};

// Spreads the grays evenly from 0 to 255, rounding down: 16 colours step by 17, and 2 are just
// black and white. The count must be at least 2, because 1 would divide by zero.
std::vector<RGBQUAD> gray_colours(int count) {
  std::vector<RGBQUAD> colours(count);
  for (int i = 0; i < count; ++i) {
    const BYTE v = static_cast<BYTE>(i * 255 / (count - 1));
    colours[i] = RGBQUAD{v, v, v, 0};
  }
  return colours;
}

HPALETTE palette_of(Driver& d, Picture picture, int16_t mode) {
  const auto zero = [](int, int) { return std::vector<BYTE>{0, 0, 0}; };
  switch (picture) {
    case Picture::kImage24:
    case Picture::kImage8:
    case Picture::kImage1: {
      const WORD bits = picture == Picture::kImage24 ? 24 : picture == Picture::kImage8 ? 8 : 1;
      // All three depths are handed the same 256 grays, so the expected counts (216, 256 and 2 on
      // SHOW256 in mode 0) come from the depth and not from the length of this list.
      const LONG image = make_image({.bits = bits, .width = 2, .height = 2, .colours = gray_colours(256), .pixel = zero});
      const HPALETTE palette = d.GETHANDLEPALETTE(image, mode);
      // The image is gone before the palette is looked at, so the palette has to stand on its own.
      FREE_IMG(image);
      return palette;
    }
    case Picture::kDib8Of16:
      // The DIB is a temporary that lives until the return expression ends, so its header pointer
      // is valid for this call only.
      return d.GETDIBPALETTE(make_dib(8, 2, 2, gray_colours(16), zero).header(), mode);
    case Picture::kDib24:
      return d.GETDIBPALETTE(make_dib(24, 2, 2, {}, zero).header(), mode);
    case Picture::kDib1:
      // Only this DIB is built with ClrUsed::kZero; SHOW256 is expected to answer with 8 entries
      // and not with the 2 of the colour table.
      return d.GETDIBPALETTE(make_dib(1, 2, 2, gray_colours(2), zero, ClrUsed::kZero).header(), mode);
  }
  return 0;
}

class PaletteSize : public testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteSize, EntriesPerPictureAndMode) {
  const PaletteCase c = GetParam();
  const HPALETTE palette = palette_of(driver(c.driver), c.picture, c.mode);
  ASSERT_NE(palette, 0);
  // Asked for zero entries with a null buffer, GetPaletteEntries copies nothing and returns the
  // size of the palette.
  EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), c.entries);
  DeleteObject(palette);
}

// In the rows of the cube drivers, 216 is the 6 × 6 × 6 cube, and 256, 16 and 2 are the picture's
// own colours. An 8-bit image on SHOW256 keeps its colours in modes 0 and 1 and gets the cube in
// modes 2 and 7.
INSTANTIATE_TEST_SUITE_P(
    Drivers, PaletteSize,
    testing::Values(
        // The cube drivers: true colour dithers into the cube in every mode but 1.
        PaletteCase{"SHOW256.DLL", Picture::kImage24, 0, 216}, PaletteCase{"SHOW256.DLL", Picture::kImage24, 1, 8},
        PaletteCase{"SHOW256.DLL", Picture::kImage24, 4, 216}, PaletteCase{"SHOW256.DLL", Picture::kImage8, 0, 256},
        PaletteCase{"SHOW256.DLL", Picture::kImage8, 1, 256}, PaletteCase{"SHOW256.DLL", Picture::kImage8, 2, 216},
        PaletteCase{"SHOW256.DLL", Picture::kImage8, 7, 216}, PaletteCase{"SHOW256.DLL", Picture::kImage1, 0, 2},
        PaletteCase{"SHOW256.DLL", Picture::kDib8Of16, 0, 16}, PaletteCase{"SHOW256.DLL", Picture::kDib1, 0, 8},
        PaletteCase{"SHOW256.DLL", Picture::kDib24, 0, 216}, PaletteCase{"SHOW16M.DLL", Picture::kImage24, 0, 216},
        PaletteCase{"SHOW16M.DLL", Picture::kImage8, 4, 256}, PaletteCase{"SHOW16M.DLL", Picture::kImage1, 3, 2},
        // SHOW16: the picture's colours only in modes 1 and 4.
        PaletteCase{"SHOW16.DLL", Picture::kImage24, 0, 16}, PaletteCase{"SHOW16.DLL", Picture::kImage8, 0, 16},
        PaletteCase{"SHOW16.DLL", Picture::kImage8, 4, 256}, PaletteCase{"SHOW16.DLL", Picture::kImage1, 1, 16},
        PaletteCase{"SHOW16.DLL", Picture::kDib8Of16, 1, 16}, PaletteCase{"SHOW16.DLL", Picture::kDib24, 4, 16},
        // SHOWMONO: one fixed palette.
        PaletteCase{"SHOWMONO.DLL", Picture::kImage24, 0, 8}, PaletteCase{"SHOWMONO.DLL", Picture::kImage8, 4, 8},
        PaletteCase{"SHOWMONO.DLL", Picture::kDib1, 2, 8}));

// Takes over the palette, so the caller must not use or delete the handle afterwards. The first
// call gets the count that sizes the buffer for the second.
std::vector<PALETTEENTRY> entries_of(HPALETTE palette) {
  std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
  GetPaletteEntries(palette, 0, static_cast<UINT>(entries.size()), entries.data());
  DeleteObject(palette);
  return entries;
}

// The flags count too: the right colour with a nonzero peFlags is a mismatch.
bool same(const PALETTEENTRY& e, BYTE r, BYTE g, BYTE b) {
  return e.peRed == r && e.peGreen == g && e.peBlue == b && e.peFlags == 0;
}

TEST(CubePalette, MatchesTheDitherIndexes) {
  const std::vector<PALETTEENTRY> cube = entries_of(palette_of(driver("SHOW256.DLL"), Picture::kImage24, 0));
  ASSERT_EQ(cube.size(), 216u);
  EXPECT_TRUE(same(cube[0], 0, 0, 0));
  // An index is 36 × red level + 6 × green level + blue level, so 86 = 36 × 2 + 6 × 2 + 2 is level
  // 2 in every channel.
  EXPECT_TRUE(same(cube[86], 128, 128, 128));
  // Three different levels would expose swapped channels. They are not evenly spaced: levels 1, 3
  // and 4 would then be 51, 153 and 204.
  EXPECT_TRUE(same(cube[36 * 1 + 6 * 3 + 4], 70, 178, 220));
  EXPECT_TRUE(same(cube[215], 255, 255, 255));
}

TEST(PictureColours, GoThroughTheGammaTables) {
  Driver& d = driver("SHOW256.DLL");
  d.SETDSPMSSTATUS(kDspGreenGamma, 140);
  const LONG image = make_image({.bits = 8, .width = 1, .height = 1, .colours = {RGBQUAD{65, 128, 0, 0}},
                                 .pixel = [](int, int) { return std::vector<BYTE>{0}; }});
  const std::vector<PALETTEENTRY> entries = entries_of(d.GETHANDLEPALETTE(image, 0));
  // RGBQUAD starts with blue, so blue is 65 and green 128. Green at gamma 140 gives 255 × (128 /
  // 255)^(1 / 1.4) ≈ 155.9, cut to 155; blue at the initial 200 gives 255 × (65 / 255)^(1 / 2) ≈
  // 128.7, cut to 128.
  EXPECT_TRUE(same(entries[0], 0, 155, 128));
  FREE_IMG(image);
}

TEST(PictureColours, BlackAndWhiteModeThresholdsEveryEntry) {
  Driver& d = driver("SHOW256.DLL");
  for (int16_t item : {kDspRedGamma, kDspGreenGamma, kDspBlueGamma}) d.SETDSPMSSTATUS(item, 100);
  // (2 × 128 + 128) × 3 + 128 = 1280 reaches the threshold 1280 (palettes compare with ≥).
  const Dib dib = make_dib(8, 1, 1, {RGBQUAD{127, 127, 127, 0}, RGBQUAD{128, 128, 128, 0}, RGBQUAD{0, 0, 0, 0}},
                           [](int, int) { return std::vector<BYTE>{0}; });
  const std::vector<PALETTEENTRY> entries = entries_of(d.GETDIBPALETTE(dib.header(), 1));
  ASSERT_EQ(entries.size(), 3u);
  // Gray 127 reaches only (2 × 127 + 127) × 3 + 128 = 1271, so it turns black one step below the
  // gray that turns white.
  EXPECT_TRUE(same(entries[0], 0, 0, 0));
  EXPECT_TRUE(same(entries[1], 255, 255, 255));
  EXPECT_TRUE(same(entries[2], 0, 0, 0));
}

TEST(PictureColours, TrueColourBlackAndWhiteModeUsesEntriesZeroAndOne) {
  const std::vector<PALETTEENTRY> entries = entries_of(palette_of(driver("SHOW256.DLL"), Picture::kDib24, 1));
  ASSERT_EQ(entries.size(), 8u);
  EXPECT_TRUE(same(entries[0], 0, 0, 0));
  EXPECT_TRUE(same(entries[1], 255, 255, 255));
  // A DIB without a colour table lends no colours to the other entries.
  for (size_t i = 2; i < entries.size(); ++i) EXPECT_TRUE(same(entries[i], 0, 0, 0)) << i;
}

TEST(FixedPalettes, Show16AndShowMono) {
  const std::vector<PALETTEENTRY> sixteen = entries_of(palette_of(driver("SHOW16.DLL"), Picture::kImage24, 0));
  // The triples are red, green, blue, as same() takes them, and not blue first as in RGBQUAD.
  const BYTE expected[16][3] = {{0, 0, 0},     {0, 0, 255},     {0, 255, 0},   {0, 255, 255},
                                {255, 0, 0},   {255, 0, 255},   {255, 255, 0}, {255, 255, 255},
                                {128, 0, 0},   {0, 128, 0},     {128, 128, 0}, {0, 0, 128},
                                {128, 0, 128}, {0, 128, 128},   {128, 128, 128}, {192, 192, 192}};
  ASSERT_EQ(sixteen.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(same(sixteen[i], expected[i][0], expected[i][1], expected[i][2])) << i;

  const std::vector<PALETTEENTRY> mono = entries_of(palette_of(driver("SHOWMONO.DLL"), Picture::kImage8, 0));
  const bool white[8] = {false, true, false, false, true, false, true, false};
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(same(mono[i], white[i] ? 255 : 0, white[i] ? 255 : 0, white[i] ? 255 : 0));
}

TEST(FixedPalettes, Show16TwoColourPictureInBlackAndWhiteMode) {
  Driver& d = driver("SHOW16.DLL");
  // The table holds pure red, then pure blue. Neither is black or white, yet the palette must be
  // exactly that pair, cut to the table's two entries.
  const Dib dib = make_dib(8, 1, 1, {RGBQUAD{0, 0, 255, 0}, RGBQUAD{255, 0, 0, 0}},
                           [](int, int) { return std::vector<BYTE>{0}; });
  const std::vector<PALETTEENTRY> entries = entries_of(d.GETDIBPALETTE(dib.header(), 1));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(same(entries[0], 0, 0, 0));
  EXPECT_TRUE(same(entries[1], 255, 255, 255));
}

TEST(Palettes, BadPicturesGiveNoPalette) {
  Driver& d = driver("SHOW256.DLL");
  EXPECT_EQ(d.GETHANDLEPALETTE(0x00020123, 0), 0);
  EXPECT_EQ(d.GETDIBPALETTE(nullptr, 0), 0);
}

}  // namespace
