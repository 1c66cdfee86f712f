// The colour conversion against a reference written from the conversion's own formulas (rounded products of the
// weights, limited ranges, p2 weighted as red), not from the codec's tables: every working sample and every
// pixel back, with chroma taken from the top-left pixel of each sampling cell.
#include <cmath>

#include "YUV.h"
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

using ColourReference = JobTest;

TEST_F(ColourReference, WorkingImagesAndPixelsFollowTheFormulas) {
  for (int factor : {1, 2, 3}) {
    const Picture p = test_picture(24, 24, true);
    document_window(make_image(p));
    JIfo = {};
    JIfo.IMGTyp = kColourImage;
    JIfo.CmprMthd = kSequential;
    JIfo.Col = JIfo.Row = 24;
    JIfo.SubHorY = JIfo.SubVerY = static_cast<uint8_t>(factor);
    JIfo.SubHorU = JIfo.SubHorV = JIfo.SubVerU = JIfo.SubVerV = 1;
    ASSERT_EQ(RGBtoYUV(m_window), 1);
    const BYTE* planes[3] = {LockStrip(0, 0), LockStrip(1, 0), LockStrip(2, 0)};
    ASSERT_EQ(IMG[0].StripCount + IMG[1].StripCount + IMG[2].StripCount, 0);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        const Yuv e = reference_forward(p.at(x, y, 0), p.at(x, y, 1), p.at(x, y, 2));
        ASSERT_EQ(planes[0][y * IMG[0].col + x], e.y) << "Y at (" << x << ", " << y << ") factor " << factor;
        if (x % factor || y % factor) continue;  // chroma comes from the cell's top-left pixel
        const size_t at = static_cast<size_t>(y / factor) * IMG[1].col + x / factor;
        ASSERT_EQ(planes[1][at], e.u) << "U at (" << x << ", " << y << ") factor " << factor;
        ASSERT_EQ(planes[2][at], e.v) << "V at (" << x << ", " << y << ") factor " << factor;
      }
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
    for (int c = 0; c < 3; ++c) UnlockStrip(c, 0);
    free_working_images();
  }
}

}  // namespace
