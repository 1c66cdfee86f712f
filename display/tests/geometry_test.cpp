// Clipping, zoom stepping of rows and columns, dither coordinates and the device bitmap pair itself.
#include "driver_fixture.h"
#include "testing.h"

namespace {

// An 8-bit picture whose index is the column (or the row), shown by SHOW256 in mode 0, which copies indexes.
LONG index_image(int width, int height, bool by_row) {
  return make_image({.bits = 8, .width = width, .height = height, .pixel = [=](int x, int y) {
                       return std::vector<BYTE>{static_cast<BYTE>(by_row ? y : x)};
                     }});
}

Dib index_dib(int width, int height, bool by_row) {
  return make_dib(8, width, height, std::vector<RGBQUAD>(256), [=](int x, int row) {
    return std::vector<BYTE>{static_cast<BYTE>(by_row ? row : x)};
  });
}

std::vector<int> column_of(const DeviceResult& r, int x) {
  std::vector<int> values;
  for (int y = 0; y < r.header.biHeight; ++y) values.push_back(r.at(x, y));
  return values;
}

std::vector<int> row_of(const DeviceResult& r, int y) {
  std::vector<int> values;
  for (int x = 0; x < r.header.biWidth; ++x) values.push_back(r.at(x, y));
  return values;
}

struct ClipCase {
  int16_t x, y, cx, cy, zoom;
  LONG width, height;  // of the result; 0 × 0 when nothing is returned
};

class ClipTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, ResultIsClippedAtThePicturesEdges) {
  const ClipCase c = GetParam();
  Driver& d = driver("SHOW256.DLL");
  const LONG image = index_image(100, 50, false);
  const DWORD pair = d.HANDLETODEVICE(image, c.x, c.y, c.cx, c.cy, c.zoom, 0, nullptr);
  if (c.width == 0) {
    EXPECT_EQ(pair, 0u);
  } else {
    ASSERT_NE(pair, 0u);
    const DeviceResult r = take_pair(pair);
    EXPECT_EQ(r.header.biWidth, c.width);
    EXPECT_EQ(r.header.biHeight, c.height);
  }
  FREE_IMG(image);
}

INSTANTIATE_TEST_SUITE_P(
    Picture100x50, ClipTest,
    testing::Values(ClipCase{90, 0, 100, 50, 4, 40, 50},   // 10 source columns left, 4 pixels each
                    ClipCase{90, 0, 100, 50, -4, 3, 13},   // columns 90, 94, 98; rows 0, 4, ... 48
                    ClipCase{90, 0, 100, 50, 1, 10, 50},
                    ClipCase{90, 0, 100, 50, 0, 10, 50},   // 0 and -1 mean 1:1
                    ClipCase{90, 0, 100, 50, -1, 10, 50},
                    ClipCase{0, 0, 30, 20, 3, 30, 20},     // inside: unchanged
                    ClipCase{0, 48, 10, 10, 3, 10, 6},     // 2 rows left, 3 result rows each
                    ClipCase{100, 0, 10, 10, 1, 0, 0},     // origin at the width
                    ClipCase{0, 50, 10, 10, 1, 0, 0},
                    ClipCase{-1, 0, 10, 10, 1, 0, 0},      // negative origins would read before the rows
                    ClipCase{0, 0, 0, 10, 1, 0, 0},        // nothing asked, nothing returned
                    ClipCase{0, 0, 10, -3, 1, 0, 0}));

TEST(RowStepping, EnlargedImageCutsItsFirstRow) {
  Driver& d = driver("SHOW256.DLL");
  const LONG image = index_image(2, 8, true);
  const DeviceResult r = take_pair(d.HANDLETODEVICE(image, 0, 0, 2, 10, 3, 0, nullptr));
  EXPECT_EQ(column_of(r, 0), (std::vector<int>{0, 1, 1, 1, 2, 2, 2, 3, 3, 3}));
  FREE_IMG(image);
}

TEST(RowStepping, EnlargedDibCutsItsLastRow) {
  Driver& d = driver("SHOW256.DLL");
  const Dib dib = index_dib(2, 8, true);
  const DeviceResult r = take_pair(d.DIBTODEVICE(dib.header(), dib.bits.data(), 0, 0, 2, 10, 3, 0, nullptr));
  // Top to bottom; DIB row 0 is the bottom one.
  EXPECT_EQ(column_of(r, 0), (std::vector<int>{3, 2, 2, 2, 1, 1, 1, 0, 0, 0}));
}

TEST(RowStepping, ReducedRowsStepFromTheOrigin) {
  Driver& d = driver("SHOW256.DLL");
  const LONG image = index_image(2, 20, true);
  EXPECT_EQ(column_of(take_pair(d.HANDLETODEVICE(image, 0, 3, 2, 10, -4, 0, nullptr)), 0),
            (std::vector<int>{3, 7, 11, 15, 19}));
  FREE_IMG(image);
  const Dib dib = index_dib(2, 20, true);
  EXPECT_EQ(column_of(take_pair(d.DIBTODEVICE(dib.header(), dib.bits.data(), 0, 3, 2, 10, -4, 0, nullptr)), 0),
            (std::vector<int>{19, 15, 11, 7, 3}));
}

TEST(ColumnStepping, EnlargeAndReduce) {
  Driver& d = driver("SHOW256.DLL");
  const LONG image = index_image(20, 2, false);
  EXPECT_EQ(row_of(take_pair(d.HANDLETODEVICE(image, 17, 0, 10, 1, 3, 0, nullptr)), 0),
            (std::vector<int>{17, 17, 17, 18, 18, 18, 19, 19, 19}));
  EXPECT_EQ(row_of(take_pair(d.HANDLETODEVICE(image, 1, 0, 10, 1, -4, 0, nullptr)), 0),
            (std::vector<int>{1, 5, 9, 13, 17}));
  FREE_IMG(image);
  const Dib dib = index_dib(20, 2, false);
  EXPECT_EQ(row_of(take_pair(d.DIBTODEVICE(dib.header(), dib.bits.data(), 18, 0, 5, 1, 2, 0, nullptr)), 0),
            (std::vector<int>{18, 18, 19, 19}));
}

// A pattern whose only low threshold sits at (0, 0): SHOW16 prints a mid gray only where x and y are multiples
// of 8, counted in result pixels from the source origin, whatever the zoom.
class DitherPosition : public testing::TestWithParam<int16_t> {};

TEST_P(DitherPosition, FollowsResultPixelsFromTheOrigin) {
  const int16_t zoom = GetParam();
  Driver& d = driver("SHOW16.DLL");
  std::vector<BYTE> pattern(64, 63);
  pattern[0] = 0;
  const auto gray = [](int, int) { return std::vector<BYTE>{128, 128, 128}; };
  const LONG image = make_image({.bits = 24, .width = 80, .height = 80, .pixel = gray});
  const Dib dib = make_dib(24, 80, 80, {}, gray);
  const int x_src = 3, y_src = 5;
  const DeviceResult from_image = take_pair(d.HANDLETODEVICE(image, x_src, y_src, 20, 20, zoom, 0, pattern.data()));
  const DeviceResult from_dib =
      take_pair(d.DIBTODEVICE(dib.header(), dib.bits.data(), x_src, y_src, 20, 20, zoom, 0, pattern.data()));
  for (int j = 0; j < 20; ++j) {
    for (int i = 0; i < 20; ++i) {
      const bool x_hit = (x_src + i) % 8 == 0;
      // Images count result rows from the top, DIBs from the bottom.
      EXPECT_EQ(from_image.at(i, j), x_hit && (y_src + j) % 8 == 0 ? 7 : 0) << i << "," << j;
      EXPECT_EQ(from_dib.at(i, 19 - j), x_hit && (y_src + j) % 8 == 0 ? 7 : 0) << i << "," << j;
    }
  }
  FREE_IMG(image);
}

INSTANTIATE_TEST_SUITE_P(Zooms, DitherPosition, testing::Values(1, 4, -2));

TEST(DevicePair, HeaderAndBitsOfAnEightBitResult) {
  Driver& d = driver("SHOW256.DLL");
  const LONG image = index_image(300, 300, false);
  // 300 × 300 bytes is more than one 64 KB segment: the result is still made in one piece.
  const DeviceResult r = take_pair(d.HANDLETODEVICE(image, 0, 0, 299, 300, 1, 0, nullptr));
  EXPECT_EQ(r.header.biSize, 40u);
  EXPECT_EQ(r.header.biWidth, 299);
  EXPECT_EQ(r.header.biHeight, 300);
  EXPECT_EQ(r.header.biPlanes, 1);
  EXPECT_EQ(r.header.biBitCount, 8);
  EXPECT_EQ(r.header.biCompression, 0u);
  EXPECT_EQ(r.header.biSizeImage, 299u * 300u);
  EXPECT_EQ(r.header.biClrUsed, 0u);
  EXPECT_EQ(r.stride, 300u);
  EXPECT_EQ(r.bits_size, 300u * 300u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(r.indexes[i], i);
  EXPECT_EQ(r.at(298, 0), 298 % 256);
  FREE_IMG(image);
}

TEST(DevicePair, FailedAllocationLeavesNothingBehind) {
  Driver& d = driver("SHOW256.DLL");
  const LONG image = index_image(10, 10, false);
  const DWORD before = tavrin_testing::global_bytes_in_use();
  tavrin_testing::fail_allocation_after(2);  // the header succeeds, the bits do not
  EXPECT_EQ(d.HANDLETODEVICE(image, 0, 0, 10, 10, 1, 0, nullptr), 0u);
  tavrin_testing::fail_allocation_after(0);
  EXPECT_EQ(tavrin_testing::global_bytes_in_use(), before);
  FREE_IMG(image);
}

TEST(DevicePair, BadPicturesAreRefused) {
  Driver& d = driver("SHOW256.DLL");
  EXPECT_EQ(d.HANDLETODEVICE(0x00020123, 0, 0, 10, 10, 1, 0, nullptr), 0u);  // no such image
  Dib dib = index_dib(8, 8, false);
  EXPECT_EQ(d.DIBTODEVICE(nullptr, dib.bits.data(), 0, 0, 8, 8, 1, 0, nullptr), 0u);
  EXPECT_EQ(d.DIBTODEVICE(dib.header(), nullptr, 0, 0, 8, 8, 1, 0, nullptr), 0u);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.info.data());
  header->biCompression = BI_RLE8;
  EXPECT_EQ(d.DIBTODEVICE(dib.header(), dib.bits.data(), 0, 0, 8, 8, 1, 0, nullptr), 0u);
  header->biCompression = BI_RGB;
  header->biBitCount = 16;
  EXPECT_EQ(d.DIBTODEVICE(dib.header(), dib.bits.data(), 0, 0, 4, 4, 1, 0, nullptr), 0u);
  header->biBitCount = 8;
  header->biHeight = -8;  // top-down DIBs are not read
  EXPECT_EQ(d.DIBTODEVICE(dib.header(), dib.bits.data(), 0, 0, 8, 8, 1, 0, nullptr), 0u);
}

}  // namespace
