// Pictures whose rows the image store keeps in temporary files are painted exactly as the same pictures in memory.
#include "driver_fixture.h"
#include "testing.h"

namespace {

struct Source {
  WORD bits;
  bool gray;
};

// A picture varied enough that every zoom and dither position shows in the result.
LONG varied_image(Source s, int width, int height) {
  std::vector<RGBQUAD> colours(256);
  for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{BYTE(i * 7), BYTE(255 - i), BYTE(i * 3), 0};
  return make_image({.bits = s.bits, .width = width, .height = height, .gray = s.gray, .colours = colours,
                     .pixel = [](int x, int y) {
                       return std::vector<BYTE>{BYTE(x * 5 + y), BYTE(x ^ y), BYTE(y * 3 - x)};
                     }});
}

bool in_files(LONG image) {
  tagImgHeader header{};
  GET_IMGHEADER(DWORD(image), &header);
  return HIWORD(header.mhRester) == kGmFileBlock;
}

class FileBacked : public testing::TestWithParam<const char*> {};

TEST_P(FileBacked, PaintsTheSamePixelsAsInMemory) {
  Driver& d = driver(GetParam());
  const std::vector<BYTE> pattern = flat_pattern(20);
  constexpr int kWidth = 301, kHeight = 203;
  for (const Source s : {Source{1, false}, Source{8, false}, Source{8, true}, Source{24, false}}) {
    SCOPED_TRACE(s.bits);
    tavrin_testing::set_global_budget(0xFFFFFFFF);
    const LONG in_memory = varied_image(s, kWidth, kHeight);
    // A budget below the image store's reserve puts every row of the picture in temporary files.
    tavrin_testing::set_global_budget(300000);
    const LONG on_disk = varied_image(s, kWidth, kHeight);
    // The rows stay in their files; the drivers' own results need the budget back.
    tavrin_testing::set_global_budget(0xFFFFFFFF);
    ASSERT_FALSE(in_files(in_memory));
    ASSERT_TRUE(in_files(on_disk));
    const struct {
      int16_t x, y, cx, cy, zoom, mode;
      const BYTE* pattern;
    } views[] = {{0, 0, kWidth, kHeight, 1, 0, nullptr},
                 {17, 40, 250, 90, 3, 0, pattern.data()},
                 {5, 9, 120, 80, -2, 2, nullptr},
                 {0, 100, 200, 50, 1, 1, nullptr}};
    for (const auto& v : views) {
      SCOPED_TRACE(testing::Message() << "zoom " << v.zoom << " mode " << v.mode);
      const DeviceResult a = take_pair(d.HANDLETODEVICE(in_memory, v.x, v.y, v.cx, v.cy, v.zoom, v.mode, v.pattern));
      const DeviceResult b = take_pair(d.HANDLETODEVICE(on_disk, v.x, v.y, v.cx, v.cy, v.zoom, v.mode, v.pattern));
      ASSERT_GT(a.bits.size(), 0u);
      EXPECT_EQ(a.header.biWidth, b.header.biWidth);
      EXPECT_EQ(a.header.biHeight, b.header.biHeight);
      EXPECT_TRUE(a.bits == b.bits);
    }
    FREE_IMG(DWORD(in_memory));
    FREE_IMG(DWORD(on_disk));
  }
}

INSTANTIATE_TEST_SUITE_P(AllDrivers, FileBacked,
                         testing::Values("SHOWMONO.DLL", "SHOW16.DLL", "SHOW256.DLL", "SHOW16M.DLL"));

}  // namespace
