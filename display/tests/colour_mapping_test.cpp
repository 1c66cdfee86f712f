// Each driver's colour mapping: the dithers, thresholds and copies of every source kind, with exact values.
#include <algorithm>

#include "driver_fixture.h"

namespace {

// One true-colour pixel (red, green, blue) shown by a driver with a flat pattern t; gamma 100 keeps most values.
BYTE show_pixel(const char* file, BYTE red, BYTE green, BYTE blue, BYTE t, int16_t mode = 0, int16_t gamma = 100) {
  // The picture is a single pixel, so the first byte of the bits is the whole answer. That holds
  // for the drivers giving one index byte per pixel; a 24-bit result would return only its blue
  // byte.
  Driver& d = driver(file);
  // All three channels get the same gamma, so equal inputs stay equal and a gray remains a gray.
  // This has to precede the conversion, which reads the gamma tables while mapping.
  for (int16_t item : {kDspRedGamma, kDspGreenGamma, kDspBlueGamma}) d.SETDSPMSSTATUS(item, gamma);
  const LONG image = make_image({.bits = 24, .width = 1, .height = 1, .pixel = [&](int, int) {
                                   return std::vector<BYTE>{red, green, blue};
                                 }});
  const std::vector<BYTE> pattern = flat_pattern(t);
  const DeviceResult r = take_pair(d.HANDLETODEVICE(image, 0, 0, 1, 1, 1, mode, pattern.data()));
  FREE_IMG(image);
  return r.bits.at(0);
}

// Level 2 in every channel gives 36 × 2 + 6 × 2 + 2 = 86.
TEST(Show256, GrayAtThresholdRow32GivesIndex86) {
  // 65 becomes 128 through the start gamma 200: 128 ≥ T[32][1] = 99 but < T[32][2] = 153, so levels (2, 2, 2).
  EXPECT_EQ(show_pixel("SHOW256.DLL", 65, 65, 65, 32, 0, 200), 86);
}

struct LevelCase {
  BYTE t;
  BYTE gray;
  int level;
};

// Most cases come in pairs, one value just below a limit and one on it, so a limit that moves by
// one or a comparison that turns strict fails a case.
class Show256Levels : public testing::TestWithParam<LevelCase> {};

TEST_P(Show256Levels, GrayLevelCountsTheThresholdsReached) {
  const LevelCase c = GetParam();
  // Equal channels reach equal levels, and each level adds 36 + 6 + 1 = 43 to the index. Gray 70
  // at row 0 reaches the limits 0 and 70, hence level 2 and index 86.
  EXPECT_EQ(show_pixel("SHOW256.DLL", c.gray, c.gray, c.gray, c.t), 43 * c.level) << int(c.t) << " " << int(c.gray);
}

// Row 0: 0, 70, 128, 178, 220. Row 63: 68, 127, 177, 219, 254.
INSTANTIATE_TEST_SUITE_P(
    ThresholdRows, Show256Levels,
    testing::Values(LevelCase{0, 0, 1}, LevelCase{0, 69, 1}, LevelCase{0, 70, 2}, LevelCase{0, 127, 2},
                    LevelCase{0, 128, 3}, LevelCase{0, 177, 3}, LevelCase{0, 178, 4}, LevelCase{0, 219, 4},
                    LevelCase{0, 220, 5}, LevelCase{63, 67, 0}, LevelCase{63, 68, 1}, LevelCase{63, 126, 1},
                    LevelCase{63, 127, 2}, LevelCase{63, 176, 2}, LevelCase{63, 177, 3}, LevelCase{63, 218, 3},
                    LevelCase{63, 219, 4}, LevelCase{63, 253, 4}, LevelCase{63, 254, 5}, LevelCase{63, 255, 5}));

// At row 0 the first limit is 0, so a channel of value 0 already reaches level 1. The pixel (255,
// 0, 140) therefore has levels 5, 1 and 3, index 180 + 6 + 3 = 189. In the second check 67 stays
// below 68, the first limit of row 63, and gives 0.
TEST(Show256, ChannelsMakeTheCubeIndex) {
  // Red level 5, green level 0, blue level 3 at row 0.
  EXPECT_EQ(show_pixel("SHOW256.DLL", 255, 0, 140, 0), 0 + 36 * 5 + 6 * 1 + 3);
  // Pattern bytes above 63 are taken as row 63.
  EXPECT_EQ(show_pixel("SHOW256.DLL", 67, 67, 67, 200), 0);
}

// The first two checks leave kDspThreshold alone and rely on a threshold of 50 percent being in
// force.
TEST(Show256, ThresholdModeComparesStrictly) {
  // (2 × 128 + 128) × 3 + 128 = 1280 = (50 × 256) div 10: not above, so black.
  EXPECT_EQ(show_pixel("SHOW256.DLL", 128, 128, 128, 0, 1), 0);
  // One step brighter, the sum is (2 × 129 + 129) × 3 + 129 = 1290, which is above 1280.
  EXPECT_EQ(show_pixel("SHOW256.DLL", 129, 129, 129, 0, 1), 1);
  // Only the low byte counts, in signed 16-bit arithmetic: 200 × 256 wraps negative and everything is white.
  Driver& d = driver("SHOW256.DLL");
  // 200 × 256 = 51200 becomes −14336 as a signed 16-bit value. The smallest possible sum, 0, is
  // above a negative limit, so even a black pixel turns white.
  d.SETDSPMSSTATUS(kDspThreshold, 200);
  const LONG image = make_image({.bits = 24, .width = 1, .height = 1, .pixel = [](int, int) {
                                   return std::vector<BYTE>{0, 0, 0};
                                 }});
  EXPECT_EQ(take_pair(d.HANDLETODEVICE(image, 0, 0, 1, 1, 1, 1, nullptr)).bits[0], 1);
  FREE_IMG(image);
}

// Expected values tell the two paths apart: a copy returns the source index 9, a dither returns a
// cube index.
struct IndexModeCase {
  int16_t mode;
  BYTE expected;
};

class Show256IndexModes : public testing::TestWithParam<IndexModeCase> {};

TEST_P(Show256IndexModes, PaletteSourcesCopyOrDither) {
  const IndexModeCase c = GetParam();
  Driver& d = driver("SHOW256.DLL");
  std::vector<RGBQUAD> colours(256);
  // Dithered, red and blue at 255 reach level 5 in every threshold row, as the highest limit is
  // 254. Green 0 stays at level 0 only where the matrix value is above 0; at row 0 it would reach
  // level 1 and the index would be 191 instead of 185.
  colours[9] = RGBQUAD{255, 0, 255, 0};  // blue, green, red: magenta
  const LONG image = make_image({.bits = 8, .width = 1, .height = 1, .colours = colours, .pixel = [](int, int) {
                                   return std::vector<BYTE>{9};
                                 }});
  // Without a pattern, the dithering modes 2 and 3 use the built-in matrix.
  EXPECT_EQ(take_pair(d.HANDLETODEVICE(image, 0, 0, 1, 1, 1, c.mode, nullptr)).bits[0], c.expected);
  FREE_IMG(image);
}

INSTANTIATE_TEST_SUITE_P(Modes, Show256IndexModes,
                         testing::Values(IndexModeCase{0, 9}, IndexModeCase{1, 9}, IndexModeCase{4, 9},
                                         IndexModeCase{2, 36 * 5 + 5}, IndexModeCase{3, 36 * 5 + 5},
                                         IndexModeCase{7, 0}));  // nothing converted: the bits stay cleared

// Columns 2 to 11 start inside the first byte and end inside the second, so both the bit position
// and the step to the next byte are covered. Mode 3 is passed although 1-bit sources ignore the
// mode.
TEST(Show256, OneBitPicturesGiveZeroAndOne) {
  Driver& d = driver("SHOW256.DLL");
  const LONG image = make_image({.bits = 1, .width = 12, .height = 1, .pixel = [](int x, int) {
                                   return std::vector<BYTE>{static_cast<BYTE>(x % 3 == 0)};
                                 }});
  const DeviceResult r = take_pair(d.HANDLETODEVICE(image, 2, 0, 10, 1, 1, 3, nullptr));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r.at(i, 0), (2 + i) % 3 == 0 ? 1 : 0) << i;
  FREE_IMG(image);
}

// Starting at column 1 means starting in the second half of a byte. Result pixel i comes from
// column 1 + i, whose index is 15 − (1 + i) = 14 − i, and mode 0 copies it unchanged.
TEST(Show256, FourBitDibsShowTheirIndexes) {
  Driver& d = driver("SHOW256.DLL");
  const Dib dib = make_dib(4, 5, 1, std::vector<RGBQUAD>(16), [](int x, int) {
    return std::vector<BYTE>{static_cast<BYTE>(15 - x)};
  });
  const DeviceResult r = take_pair(d.DIBTODEVICE(dib.header(), dib.bits.data(), 1, 0, 4, 1, 1, 0, nullptr));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.at(i, 0), 14 - i);
}

// R′ = G′ = B′ = 128 gives luminance 128: white where T1[t] ≤ 128 (t ≤ 32).
class ShowMonoLuminance : public testing::TestWithParam<std::pair<BYTE, BYTE>> {};

// The driver compares undivided sums: 3 × 128 + 6 × 128 + 128 = 1280. At t = 32 the limit is 10 ×
// 127 = 1270 and the pixel is white; at t = 33 the limit is already higher than 1280.
TEST_P(ShowMonoLuminance, WhiteWhereLuminanceReachesT1) {
  EXPECT_EQ(show_pixel("SHOWMONO.DLL", 128, 128, 128, GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShowMonoLuminance,
                         testing::Values(std::pair<BYTE, BYTE>{0, 1}, std::pair<BYTE, BYTE>{32, 1},
                                         std::pair<BYTE, BYTE>{33, 0}, std::pair<BYTE, BYTE>{63, 0}));

TEST(ShowMono, LuminanceWeighsGreenMost) {
  // (3 × 0 + 6 × 255 + 0) div 10 = 153 ≥ T1[40] = 151; (3 × 255 + 0 + 255) div 10 = 102 < 151.
  EXPECT_EQ(show_pixel("SHOWMONO.DLL", 0, 255, 0, 40), 1);
  // Red and blue at full strength carry only 4 of the 10 weight parts, against 6 for green alone.
  EXPECT_EQ(show_pixel("SHOWMONO.DLL", 255, 0, 255, 40), 0);
}

// Limit 127 applies to all three channels, and each one that reaches it adds its own weight of 4,
// 2 or 1.
TEST(Show16, ColourDitherSetsEachChannelOnItsOwn) {
  // T1[32] = 127: only red (200) reaches it.
  EXPECT_EQ(show_pixel("SHOW16.DLL", 200, 100, 40, 32), 4);
  // 130 and 140 now reach 127 as well, so 4 + 2 + 1 = 7.
  EXPECT_EQ(show_pixel("SHOW16.DLL", 200, 130, 140, 32), 7);
  // The sums are the 1280 and 1290 of the SHOW256 threshold test, but white is index 7 in this
  // driver, not 1.
  EXPECT_EQ(show_pixel("SHOW16.DLL", 128, 128, 128, 0, 1), 0);  // threshold mode: black or 7
  EXPECT_EQ(show_pixel("SHOW16.DLL", 129, 129, 129, 0, 1), 7);
}

// t selects the row of gray limits, gray is the pixel's value and index the expected palette
// entry.
struct GrayCase {
  BYTE t;
  BYTE gray;
  BYTE index;
};

class Show16Grays : public testing::TestWithParam<GrayCase> {};

// The same gray 128 gives two answers: at row 0 it lies between 16 and 132, so index 14, while at
// row 63 it is below 130, so black. White needs a value above its limit, which is why 250 at row
// 63 is still light gray and 251 is white.
TEST_P(Show16Grays, GrayPicturesKeepFourGraySteps) {
  const GrayCase c = GetParam();
  Driver& d = driver("SHOW16.DLL");
  for (int16_t item : {kDspRedGamma, kDspGreenGamma, kDspBlueGamma}) d.SETDSPMSSTATUS(item, 100);
  // The gray flag matters here: an 8-bit picture without it would be dithered per channel in mode
  // 0, giving indexes 0 to 7 and neither of the two grays.
  const LONG image = make_image({.bits = 8, .width = 1, .height = 1, .gray = true, .pixel = [&](int, int) {
                                   return std::vector<BYTE>{c.gray};
                                 }});
  const std::vector<BYTE> pattern = flat_pattern(c.t);
  EXPECT_EQ(take_pair(d.HANDLETODEVICE(image, 0, 0, 1, 1, 1, 0, pattern.data())).bits[0], c.index);
  FREE_IMG(image);
}

// T3 row 0: 16, 132, 196; row 63: 130, 187, 250. (132 and 196 themselves lose one through gamma 100.)
INSTANTIATE_TEST_SUITE_P(Limits, Show16Grays,
                         testing::Values(GrayCase{0, 128, 14}, GrayCase{63, 128, 0}, GrayCase{0, 15, 0},
                                         GrayCase{0, 16, 14}, GrayCase{0, 131, 14}, GrayCase{0, 133, 15},
                                         GrayCase{0, 195, 15},
                                         GrayCase{0, 197, 7}, GrayCase{63, 250, 15}, GrayCase{63, 251, 7}));

// The colour table holds red and green on purpose of contrast: the results are still 0 and 7,
// because a 1-bit source is mapped by its bits alone.
TEST(Show16, OneBitPicturesAreBlackAndWhite) {
  Driver& d = driver("SHOW16.DLL");
  const Dib dib = make_dib(1, 3, 1, {RGBQUAD{0, 0, 255, 0}, RGBQUAD{0, 255, 0, 0}}, [](int x, int) {
    return std::vector<BYTE>{static_cast<BYTE>(x & 1)};
  });
  const DeviceResult r = take_pair(d.DIBTODEVICE(dib.header(), dib.bits.data(), 0, 0, 3, 1, 1, 0, nullptr));
  EXPECT_EQ(r.at(0, 0), 0);
  EXPECT_EQ(r.at(1, 0), 7);
  EXPECT_EQ(r.at(2, 0), 0);
}

// Strides follow from ten pixels rounded up to 4 bytes: 30 bytes become 32 at 24 bits, and 10
// bytes become 12 at one byte per pixel. A 1-bit source also yields 8-bit results.
struct RowLengthCase {
  WORD source_bits;
  WORD result_bits;
  DWORD stride;
};

class Show16mRows : public testing::TestWithParam<RowLengthCase> {};

TEST_P(Show16mRows, ResultDepthAndRowLength) {
  const RowLengthCase c = GetParam();
  Driver& d = driver("SHOW16M.DLL");
  const LONG image = make_image({.bits = c.source_bits, .width = 10, .height = 3, .pixel = [](int x, int) {
                                   // Three bytes are returned whatever the depth; the pixel values
                                   // play no part in the checks, which look at sizes only.
                                   return std::vector<BYTE>{static_cast<BYTE>(x), 1, 2};
                                 }});
  const DeviceResult r = take_pair(d.HANDLETODEVICE(image, 0, 0, 10, 3, 1, 0, nullptr));
  EXPECT_EQ(r.header.biBitCount, c.result_bits);
  EXPECT_EQ(r.stride, c.stride);
  // The size in the header counts the padding: three rows of 32 bytes make 96, not 90. The bits
  // themselves must have the same size.
  EXPECT_EQ(r.header.biSizeImage, 3 * c.stride);
  EXPECT_EQ(r.bits_size, 3 * c.stride);
  FREE_IMG(image);
}

INSTANTIATE_TEST_SUITE_P(Sources, Show16mRows,
                         testing::Values(RowLengthCase{24, 24, 32}, RowLengthCase{8, 8, 12}, RowLengthCase{1, 8, 12}));

// Gamma 140 lifts red 128 to 155, while 0 and 255 keep their values. Green differs between the two
// pixels so that their order shows in the result.
TEST(Show16m, CopiesGammaCorrectedColoursAndIndexes) {
  Driver& d = driver("SHOW16M.DLL");
  d.SETDSPMSSTATUS(kDspRedGamma, 140);
  const LONG image = make_image({.bits = 24, .width = 2, .height = 1, .pixel = [](int x, int) {
                                   return std::vector<BYTE>{128, static_cast<BYTE>(x ? 255 : 0), 0};
                                 }});
  // Zoom 2 with a width of 4 covers exactly the two source pixels.
  DeviceResult r = take_pair(d.HANDLETODEVICE(image, 0, 0, 4, 1, 2, 0, nullptr));
  // Blue, green, red per pixel; each source pixel twice.
  EXPECT_EQ(std::vector<BYTE>(r.bits.begin(), r.bits.begin() + 12),
            (std::vector<BYTE>{0, 0, 155, 0, 0, 155, 0, 255, 155, 0, 255, 155}));
  // Black-and-white mode on a true-colour display: 24-bit black or white.
  r = take_pair(d.HANDLETODEVICE(image, 0, 0, 2, 1, 1, 1, nullptr));
  // The threshold sees the corrected red: the first pixel sums to (2 × 155 + 0) × 3 = 930, not
  // above 1280, and the second to (2 × 155 + 255) × 3 = 1695, so black and then white.
  EXPECT_EQ(r.header.biBitCount, 24);
  EXPECT_EQ(std::vector<BYTE>(r.bits.begin(), r.bits.begin() + 6), (std::vector<BYTE>{0, 0, 0, 255, 255, 255}));
  FREE_IMG(image);

  // Index sources are copied by this driver without looking at the mode, which mode 9, outside the
  // range 0 to 4, shows. The indexes 1 to 3 stay within the four-entry colour table.
  const Dib dib = make_dib(8, 3, 1, std::vector<RGBQUAD>(4), [](int x, int) {
    return std::vector<BYTE>{static_cast<BYTE>(x + 1)};
  });
  r = take_pair(d.DIBTODEVICE(dib.header(), dib.bits.data(), 0, 0, 3, 1, 1, 9, nullptr));  // in every mode
  EXPECT_EQ(std::vector<BYTE>(r.bits.begin(), r.bits.begin() + 3), (std::vector<BYTE>{1, 2, 3}));
}

}  // namespace

// The published values of the built-in dither matrices 1–3, rows top to bottom.
constexpr BYTE kPublishedMatrices[3][8][8] = {
    {{34, 48, 40, 32, 29, 15, 23, 31},
     {42, 58, 56, 53, 21, 5, 7, 10},
     {50, 62, 61, 45, 13, 1, 2, 18},
     {38, 46, 54, 37, 25, 17, 9, 26},
     {28, 14, 22, 30, 35, 49, 41, 33},
     {20, 4, 6, 11, 43, 59, 57, 52},
     {12, 1, 3, 19, 51, 63, 60, 44},
     {24, 16, 8, 27, 39, 47, 55, 36}},
    {{59, 55, 7, 11, 57, 53, 5, 9},
     {19, 27, 47, 39, 17, 25, 45, 37},
     {3, 15, 63, 51, 1, 13, 61, 49},
     {43, 35, 23, 31, 41, 33, 21, 29},
     {56, 52, 4, 8, 58, 54, 6, 10},
     {16, 24, 44, 36, 18, 26, 46, 38},
     {1, 12, 60, 48, 2, 14, 62, 50},
     {40, 32, 20, 28, 42, 34, 22, 30}},
    {{25, 21, 13, 39, 47, 57, 53, 45},
     {48, 32, 29, 43, 55, 63, 61, 56},
     {40, 30, 35, 51, 59, 62, 60, 52},
     {36, 14, 22, 26, 46, 54, 58, 44},
     {16, 6, 10, 18, 38, 42, 50, 24},
     {8, 1, 2, 7, 15, 31, 34, 20},
     {4, 1, 3, 11, 23, 33, 28, 12},
     {17, 9, 5, 19, 27, 49, 41, 37}},
};

// Parameters are the driver file and the matrix number, 1 to 3.
class BuiltInMatrix : public testing::TestWithParam<std::tuple<const char*, int>> {};

// An 8 × 8 gray picture brightened one level at a time: each pixel turns on when the gray reaches T1 of its
// matrix value, so the order in which the pixels turn on is the order of the values (the two 1s together).
TEST_P(BuiltInMatrix, PixelsTurnOnInTheOrderOfThePublishedValues) {
  const auto [file, matrix] = GetParam();
  Driver& d = driver(file);
  // Gamma 100 keeps the gray steps one apart, finer than the rows of T1.
  for (int16_t item : {kDspRedGamma, kDspGreenGamma, kDspBlueGamma}) d.SETDSPMSSTATUS(item, 100);
  // The matrix chosen here takes effect because the conversions below pass no pattern.
  d.SETDSPMSSTATUS(kDspMatrix, int16_t(matrix));
  int turned_on[8][8];
  // 256 means not turned on yet. It is above every gray tried, so a pixel that stays off counts as
  // later than all those that turn on.
  std::fill(&turned_on[0][0], &turned_on[0][0] + 64, 256);
  BYTE off = 0;  // what every pixel shows at gray 0
  for (int gray = 0; gray < 256; ++gray) {
    // A uniform picture leaves the matrix as the only source of differences between pixels.
    const LONG image = make_image({.bits = 24, .width = 8, .height = 8, .pixel = [&](int, int) {
                                     return std::vector<BYTE>(3, BYTE(gray));
                                   }});
    const DeviceResult r = take_pair(d.HANDLETODEVICE(image, 0, 0, 8, 8, 1, 0, nullptr));
    FREE_IMG(image);
    // Comparing with the value at gray 0 serves both drivers, whose lit pixels show 1 in SHOWMONO
    // and 7 in SHOW16.
    if (gray == 0) off = r.at(0, 0);
    // Only the first change is recorded; later grays leave the cell alone because it no longer
    // holds 256.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (turned_on[y][x] == 256 && r.at(x, y) != off) turned_on[y][x] = gray;
  }
  // Matrix numbers start at 1, the array at 0.
  const BYTE(&published)[8][8] = kPublishedMatrices[matrix - 1];
  // Every pair is compared in both directions. Where two values are equal, neither may come first,
  // which forces the same gray for both, as for the two cells holding 1.
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) {
      const int va = published[a / 8][a % 8], vb = published[b / 8][b % 8];
      const int ga = turned_on[a / 8][a % 8], gb = turned_on[b / 8][b % 8];
      // Only the order is checked, not the gray at which a pixel turns on, so the test holds for
      // any T1 whose rows stay far enough apart to be told from each other in steps of one gray.
      EXPECT_EQ(va < vb, ga < gb) << "cells " << a << " and " << b;
    }
  }
}

// Both drivers compare true-colour pixels with limits taken from T1, one limit per matrix value,
// so each pixel has a single turning point. Two drivers and three matrices make six runs.
INSTANTIATE_TEST_SUITE_P(MonoAndSixteen, BuiltInMatrix,
                         testing::Combine(testing::Values("SHOWMONO.DLL", "SHOW16.DLL"), testing::Values(1, 2, 3)));
