// The TODISPLAY functions: each driver draws through GDI at the display depth that selects it.
#include "driver_fixture.h"
#include "testing_screen.h"

namespace {

struct DrawCase {
  const char* driver;
  int depth;
  BYTE red, green, blue;  // the one source colour
  COLORREF expected;      // as GetPixel reads it back
};

class DrawTest : public testing::TestWithParam<DrawCase> {
 protected:
  void TearDown() override { tavrin_testing::set_display_depth(24); }
};

// A 2 × 2 picture enlarged by 2 and drawn at (3, 2) into a 10 × 10 display bitmap cleared to white.
TEST_P(DrawTest, ImageAndDibLandWhereAsked) {
  const DrawCase c = GetParam();
  tavrin_testing::set_display_depth(c.depth);
  Driver& d = driver(c.driver);
  const std::vector<BYTE> pattern = flat_pattern(32);
  const LONG image = make_image({.bits = 24, .width = 2, .height = 2, .pixel = [&](int, int) {
                                   return std::vector<BYTE>{c.red, c.green, c.blue};
                                 }});
  const Dib dib = make_dib(24, 2, 2, {}, [&](int, int) { return std::vector<BYTE>{c.blue, c.green, c.red}; });

  for (bool from_dib : {false, true}) {
    // The bitmap must be compatible with the display: a fresh memory DC's own bitmaps are monochrome.
    const HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const HDC dc = CreateCompatibleDC(display);
    const HBITMAP bitmap = CreateCompatibleBitmap(display, 10, 10);
    const HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 10, 10, WHITENESS);
    const HPALETTE palette = from_dib ? d.GETDIBPALETTE(dib.header(), 0) : d.GETHANDLEPALETTE(image, 0);
    ASSERT_NE(palette, 0);
    const HPALETTE old_palette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    const BOOL drawn = from_dib ? d.DIBTODISPLAY(dc, dib.header(), dib.bits.data(), 0, 0, 3, 2, 4, 4, 2, 0,
                                                 pattern.data())
                                : d.HANDLETODISPLAY(dc, image, 0, 0, 3, 2, 4, 4, 2, 0, pattern.data());
    EXPECT_EQ(drawn, TRUE);
    EXPECT_EQ(GetPixel(dc, 3, 2), c.expected) << from_dib;
    EXPECT_EQ(GetPixel(dc, 6, 5), c.expected) << from_dib;
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 255, 255)) << from_dib;  // outside the drawn area
    EXPECT_EQ(GetPixel(dc, 7, 6), RGB(255, 255, 255)) << from_dib;
    // Nothing to draw: origin outside the picture.
    EXPECT_EQ(d.HANDLETODISPLAY(dc, image, 2, 0, 0, 0, 4, 4, 1, 0, nullptr), FALSE);
    SelectPalette(dc, old_palette, FALSE);
    SelectObject(dc, old_bitmap);
    DeleteObject(palette);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteDC(display);
  }
  FREE_IMG(image);
}

// With the start gamma 200 and threshold row 32: 65 → 128 → cube level 2 (128, 128, 128 in SHOW256);
// (200, 100, 40) → (225, 159, 100) → red and green reach T1[32] = 127 (SHOW16: yellow).
INSTANTIATE_TEST_SUITE_P(
    Drivers, DrawTest,
    testing::Values(DrawCase{"SHOWMONO.DLL", 1, 65, 65, 65, RGB(255, 255, 255)},
                    DrawCase{"SHOWMONO.DLL", 1, 20, 20, 20, RGB(0, 0, 0)},
                    DrawCase{"SHOW16.DLL", 4, 200, 100, 40, RGB(255, 255, 0)},
                    DrawCase{"SHOW256.DLL", 8, 65, 65, 65, RGB(128, 128, 128)},
                    DrawCase{"SHOW16M.DLL", 24, 65, 128, 255, RGB(128, 180, 255)}));

}  // namespace
