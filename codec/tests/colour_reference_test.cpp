// The colour conversion against a reference written from the conversion's own formulas (rounded products of the
// weights, limited ranges, p2 weighted as red), not from the codec's tables: every working sample and every
// pixel back, with chroma taken from the top-left pixel of each sampling cell.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "YUV.h"
#include "colour_vector.h"
#include "dct_vector.h"
#include "job_fixture.h"
#include "mdib.h"

namespace {

int limit(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Four times the sample times weight / 256, halves up.
int scaled(int weight, int sample) { return static_cast<int>(std::floor(weight * limit(sample, 16, 235) / 64.0 + 0.5)); }
// The inverse products: factor x (c - 128) + 0.5, truncated toward zero.
int inverse(double factor, int sample, int high) { return static_cast<int>(std::trunc(factor * (limit(sample, 16, high) - 128) + 0.5)); }

struct Yuv {
  int y, u, v;
};

Yuv reference_forward(int p0, int p1, int p2) {
  return {limit((scaled(77, p2) + scaled(150, p1) + scaled(29, p0)) >> 2, 16, 235),
          limit(((scaled(131, p2) - scaled(21, p0) - scaled(110, p1)) >> 2) + 128, 16, 240),
          limit(((scaled(131, p0) - scaled(87, p1) - scaled(44, p2)) >> 2) + 128, 16, 240)};
}

void reference_inverse(int y, int u, int v, uint8_t* p) {
  p[2] = static_cast<uint8_t>(limit((4 * y + inverse(5.48, u, 235)) >> 2, 16, 235));
  p[1] = static_cast<uint8_t>(limit((4 * y - inverse(1.344, v, 240) - inverse(2.792, u, 240)) >> 2, 16, 235));
  p[0] = static_cast<uint8_t>(limit((4 * y + inverse(6.92, v, 240)) >> 2, 16, 235));
}

class ColourReference : public JobTest {
 protected:
  // Converts p with luminance sampled factor x factor; the planes' strips stay locked for the caller.
  void convert(const Picture& p, int factor) {
    document_window(make_image(p));
    JIfo = {};
    JIfo.IMGTyp = kColourImage;
    JIfo.CmprMthd = kSequential;
    JIfo.Col = static_cast<uint16_t>(p.width);
    JIfo.Row = static_cast<uint16_t>(p.height);
    JIfo.SubHorY = JIfo.SubVerY = static_cast<uint8_t>(factor);
    JIfo.SubHorU = JIfo.SubHorV = JIfo.SubVerU = JIfo.SubVerV = 1;
    ASSERT_EQ(RGBtoYUV(m_window), 1);
    for (int c = 0; c < 3; ++c) planes[c] = LockStrip(c, 0);
    ASSERT_EQ(IMG[0].StripCount + IMG[1].StripCount + IMG[2].StripCount, 0);
  }

  // Every Y, and U and V from each cell's top-left pixel.
  void expect_forward_formulas(const Picture& p, int factor) {
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const Yuv e = reference_forward(p.at(x, y, 0), p.at(x, y, 1), p.at(x, y, 2));
        ASSERT_EQ(planes[0][y * IMG[0].col + x], e.y) << "Y at (" << x << ", " << y << ") factor " << factor;
        if (x % factor || y % factor) continue;
        const size_t at = static_cast<size_t>(y / factor) * IMG[1].col + x / factor;
        ASSERT_EQ(planes[1][at], e.u) << "U at (" << x << ", " << y << ") factor " << factor;
        ASSERT_EQ(planes[2][at], e.v) << "V at (" << x << ", " << y << ") factor " << factor;
      }
  }

  void release() {
    for (int c = 0; c < 3; ++c) UnlockStrip(c, 0);
    free_working_images();
  }

  const BYTE* planes[3] = {};
};

TEST_F(ColourReference, WorkingImagesAndPixelsFollowTheFormulas) {
  for (int factor : {1, 2, 3}) {
    const Picture p = test_picture(24, 24, true);
    convert(p, factor);
    if (HasFatalFailure()) return;
    expect_forward_formulas(p, factor);
    LONG image = 0;
    ASSERT_EQ(YUVtoRGB(&image), 1);
    m_images.push_back(image);
    const Picture back = read_image(image);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        const size_t cell = static_cast<size_t>(y / factor) * IMG[1].col + x / factor;
        uint8_t expected[3];
        reference_inverse(planes[0][y * IMG[0].col + x], planes[1][cell], planes[2][cell], expected);
        for (int k = 0; k < 3; ++k)
          ASSERT_EQ(back.at(x, y, k), expected[k]) << "pixel (" << x << ", " << y << ") factor " << factor;
      }
    release();
  }
}

// Rows of every width up to 40 reach every tail of the sixteen-pixel conversion and of the chroma picking.
TEST_F(ColourReference, RowsOfEveryWidthFollowTheFormulas) {
  for (int width = 1; width <= 40; ++width)
    for (int factor : {1, 2, 3}) {
      const Picture p = test_picture(width, 3, true);
      convert(p, factor);
      if (HasFatalFailure()) return;
      expect_forward_formulas(p, factor);
      release();
      if (HasFatalFailure()) return;
    }
}

// The vector row alone on bytes of the whole range: each of the w samples as the formulas give, nothing written
// past them.
TEST(ColourRows, VectorRowOfEveryWidthFollowsTheFormulasAndStopsAtTheRowEnd) {
  if (!vector_transforms_available()) GTEST_SKIP() << "no vector transforms on this processor";
  std::mt19937 rng(5);
  constexpr uint8_t kGuard = 0xA5;
  for (int w = 1; w <= 40; ++w) {
    std::vector<uint8_t> rgb(3 * static_cast<size_t>(w));
    for (uint8_t& b : rgb) b = static_cast<uint8_t>(rng());
    uint8_t out[3][48];
    std::memset(out, kGuard, sizeof out);
    jif_forward_row_vector(rgb.data(), w, out[0], out[1], out[2]);
    for (int x = 0; x < 48; ++x) {
      if (x >= w) {
        for (int k = 0; k < 3; ++k) ASSERT_EQ(out[k][x], kGuard) << "plane " << k << " byte " << x << " width " << w;
        continue;
      }
      const Yuv e = reference_forward(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]);
      ASSERT_EQ(out[0][x], e.y) << "Y of pixel " << x << " width " << w;
      ASSERT_EQ(out[1][x], e.u) << "U of pixel " << x << " width " << w;
      ASSERT_EQ(out[2][x], e.v) << "V of pixel " << x << " width " << w;
    }
  }
}

// Chroma of every second pixel, from either phase of the pair, never reading past the row.
TEST(ColourRows, PairsArePickedFromEitherPhaseWithinTheRow) {
  if (!vector_transforms_available()) GTEST_SKIP() << "no vector transforms on this processor";
  for (int w = 1; w <= 70; ++w)
    for (int first : {0, 1}) {
      std::vector<uint8_t> pixels(static_cast<size_t>(w)), out(static_cast<size_t>(w), 0);
      for (int x = 0; x < w; ++x) pixels[x] = static_cast<uint8_t>(7 * x + 3);
      const int done = jif_pick_pairs_vector(pixels.data(), w, first, out.data());
      ASSERT_EQ(done % 16, 0);
      ASSERT_LE(2 * done, w);
      ASSERT_GE(2 * done + 32, w + 1) << "width " << w;  // only a tail shorter than 32 pixels is left over
      for (int k = 0; k < done; ++k) ASSERT_EQ(out[k], pixels[2 * k + first]) << "width " << w << " first " << first;
    }
}

}  // namespace
