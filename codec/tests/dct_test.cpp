// The fixed-point DCT pair, quantisation and the zig-zag order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "mode.h"
#include "quant.h"


// libjpeg exports its zig-zag table (zig-zag position -> natural position); it is the reference here.
extern "C" const int jpeg_natural_order[];

namespace {

TEST(DctTables, EntriesFollowTheSixDecimalConstants) {
  EXPECT_EQ(C1H[0], -32138);
  EXPECT_EQ(C1H[255], 31887);
  EXPECT_EQ(C4L[255], 180);
  EXPECT_EQ(S1L[255], 49);
  EXPECT_EQ(C4H[128], 0);
  EXPECT_EQ(C4H[127], -181);  // truncation toward zero, not floor
}

TEST(Dct, FlatBlocksGiveOnlyTheDcCoefficient) {
  const struct {
    int16_t sample;
    int16_t dc;
  } cases[] = {{127, 1015}, {-128, -1025}, {0, 0}};
  for (const auto& c : cases) {
    int16_t block[64];
    std::fill(block, block + 64, c.sample);
    dct8(block);
    EXPECT_EQ(block[0], c.dc) << c.sample;
    for (int i = 1; i < 64; ++i) EXPECT_EQ(block[i], 0) << c.sample << " at " << i;
  }
}

TEST(Idct, DcOnlyBlocksAreBiasedDownwardByTheShifts) {
  const struct {
    int16_t dc;
    int16_t sample;
  } cases[] = {{100, 12}, {-100, -13}, {0, 0}};
  for (const auto& c : cases) {
    int16_t block[64] = {c.dc};
    idct8(block);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], c.sample) << c.dc << " at " << i;
  }
}

// The fixed-point transforms approximate the true DCT; a wrong constant or a swapped output shows up here.
// Noise blocks test the forward transform everywhere; the way back is held to a few units on smooth blocks.
TEST(Dct, ApproximatesTheTrueTransformAndInvertsSmoothBlocks) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> sample(-128, 127), slope(-12, 12);
  for (int round = 0; round < 400; ++round) {
    const bool smooth = round % 2;
    const int base = sample(random) / 2, dx = slope(random), dy = slope(random);
    int16_t block[64], original[64];
    for (int i = 0; i < 64; ++i)
      original[i] = block[i] = static_cast<int16_t>(
          smooth ? std::clamp(base + dx * (i % 8) / 2 + dy * (i / 8) / 2, -128, 127) : sample(random));
    dct8(block);
    for (int v = 0; v < 8; ++v) {
      for (int u = 0; u < 8; ++u) {
        double sum = 0;
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x)
            sum += original[8 * y + x] * std::cos((2 * x + 1) * u * M_PI / 16) * std::cos((2 * y + 1) * v * M_PI / 16);
        const double cu = u ? 1 : M_SQRT1_2, cv = v ? 1 : M_SQRT1_2;
        ASSERT_NEAR(block[8 * v + u], cu * cv * sum / 4, 3.0) << "F(" << v << "," << u << ")";
      }
    }
    if (!smooth) continue;
    idct8(block);
    for (int i = 0; i < 64; ++i) ASSERT_NEAR(block[i], original[i], 3) << i;
  }
}

TEST(ZigZag, RowsFollowTheStandardOrder) {
  const uint8_t row0[8] = {0, 1, 5, 6, 14, 15, 27, 28};
  const uint8_t row7[8] = {35, 36, 48, 49, 57, 58, 62, 63};
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(zig_zag[x], row0[x]);
    EXPECT_EQ(zig_zag[56 + x], row7[x]);
  }
  for (int k = 0; k < 64; ++k) EXPECT_EQ(jpeg_natural_order[zig_zag[k]], k);
}

TEST(Quant, RoundsHalvesAwayFromZero) {
  const struct {
    int16_t value;
    uint8_t q;
    int16_t expected;
  } cases[] = {
      {8, 16, 1},   {-8, 16, -1}, {7, 16, 0},   {-7, 16, 0},  {0, 16, 0},    {23, 16, 1},  {24, 16, 2},
      {5, 1, 5},    {-5, 1, -5},  {127, 255, 0}, {-127, 255, 0}, {128, 255, 1}, {-128, 255, -1},
      {1015, 3, 338}, {-1025, 7, -146},
  };
  for (const auto& c : cases) {
    int16_t block[64] = {};
    uint8_t table[64];
    std::fill(table, table + 64, c.q);
    block[9] = c.value;
    Quant(block, table);
    EXPECT_EQ(block[9], c.expected) << c.value << " / " << int(c.q);
  }
}

// Quant multiplies by reciprocals; every 16-bit value and every table entry (0 standing for 1) must give the
// quotient of the division rule.
TEST(Quant, EqualsTheDivisionRuleForEveryValueAndEntry) {
  for (int q = 0; q < 256; ++q) {
    uint8_t table[64];
    std::fill(table, table + 64, static_cast<uint8_t>(q));
    const int d = q ? q : 1;
    for (int first = -32768; first < 32768; first += 64) {
      int16_t block[64];
      for (int i = 0; i < 64; ++i) block[i] = static_cast<int16_t>(first + i);
      Quant(block, table);
      for (int i = 0; i < 64; ++i) {
        const int v = first + i;
        const int expected = v > 0 ? (v + d / 2) / d : v < 0 ? (v - d / 2) / d : 0;
        ASSERT_EQ(block[i], static_cast<int16_t>(expected)) << v << " / " << q;
      }
    }
  }
}

TEST(Dequant, MultipliesNonZeroValues) {
  int16_t block[64] = {2, 0, -3};
  uint8_t table[64];
  std::fill(table, table + 64, 99);
  Dequant(block, table);
  EXPECT_EQ(block[0], 198);
  EXPECT_EQ(block[1], 0);
  EXPECT_EQ(block[2], -297);
}

}  // namespace
