// Pixels of the drawing primitives on memory bitmaps and on the screen: fills, frames, lines and their end
// points, pens and hatches, raster operations, blits between monochrome and colour, DIBs of both colour kinds,
// and where text lands.
#include <gtest/gtest.h>

#include <vector>

#include "testing_screen.h"
#include "windows.h"

namespace {

// A memory DC with a white colour bitmap selected, released at the end of the test.
struct Canvas {
  // A test may draw on `dc` directly and read back through `at`; the bitmap and the DC live
  // exactly as long as the Canvas.
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  Canvas(int w, int h) {
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    // The bitmap is made compatible with the screen and not with `dc`, because a new memory DC
    // holds a one-pixel monochrome bitmap and a bitmap compatible with that would be monochrome
    // too.
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    old = SelectObject(dc, bitmap);
    // A new bitmap has no defined contents, so it is painted white here; the tests read kWhite as
    // "nothing was drawn on this pixel".
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~Canvas() {
    // The first bitmap goes back in before the deletion, since a bitmap still selected into a DC
    // cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
};

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0);

class GdiDrawing : public ::testing::Test {
 protected:
  // The display depth is state shared by the whole process. At depth 24 GetPixel gives back the
  // exact colour drawn, which the comparisons here need, so a test that changes the depth puts 24
  // back at its end.
  void SetUp() override { tavrin_testing::set_display_depth(24); }
};

TEST_F(GdiDrawing, RectangleFillsInsideAndFramesWithThePen) {
  Canvas c(20, 20);
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(c.dc, red);
  // The right and bottom coordinates are exclusive: (2,2)-(10,8) covers x 2 to 9 and y 2 to 7. The
  // frame comes from the DC's default black pen and the inside from the selected brush.
  Rectangle(c.dc, 2, 2, 10, 8);
  EXPECT_EQ(c.at(2, 2), kBlack);   // frame, top-left
  EXPECT_EQ(c.at(9, 7), kBlack);   // frame, bottom-right corner is inside the rectangle
  EXPECT_EQ(c.at(10, 7), kWhite);  // right edge excluded
  EXPECT_EQ(c.at(5, 5), kRed);
  // A stock brush takes the place of the red one so that the red one is free to be deleted.
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

TEST_F(GdiDrawing, LinesLeaveOutTheirLastPoint) {
  Canvas c(20, 20);
  MoveTo(c.dc, 1, 1);
  // The line from x 1 to x 6 paints 1 to 5, yet the current position still moves to the end point,
  // so a following LineTo would start at the pixel left out here.
  LineTo(c.dc, 6, 1);
  EXPECT_EQ(c.at(1, 1), kBlack);
  EXPECT_EQ(c.at(5, 1), kBlack);
  EXPECT_EQ(c.at(6, 1), kWhite);
  EXPECT_EQ(GetCurrentPosition(c.dc), static_cast<DWORD>(MAKELONG(6, 1)));
  // R2_NOT ignores the pen colour and inverts what is already there. The line to x 3 passes over
  // pixels 1 and 2, so black pixel 1 becomes white.
  SetROP2(c.dc, R2_NOT);
  MoveTo(c.dc, 1, 1);
  LineTo(c.dc, 3, 1);
  EXPECT_EQ(c.at(1, 1), kWhite);  // inverted twice
}

TEST_F(GdiDrawing, CrossHatchRepeatsEveryEightPixels) {
  Canvas c(32, 32);
  HBRUSH hatch = CreateHatchBrush(HS_CROSS, kBlack);
  const RECT r{0, 0, 32, 32};
  // A hatch brush paints the gaps between its lines in the background colour, so the count of
  // black pixels relies on this being white.
  SetBkColor(c.dc, kWhite);
  FillRect(c.dc, &r, hatch);
  DeleteObject(hatch);
  int black = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) black += c.at(x, y) == kBlack;
  // 32 pixels hold 4 cells each way, so 16 cells with 8 + 8 - 1 = 15 black pixels each.
  EXPECT_EQ(black, 16 * 15);  // per 8x8 cell a row and a column of 8, sharing one pixel
  // Pixel (0,3) is black while (3,3) is white, so the vertical line runs through column 0 of the
  // cell; x 8 is column 0 of the next cell.
  EXPECT_EQ(c.at(0, 3), kBlack);
  EXPECT_EQ(c.at(8, 5), kBlack);
  EXPECT_EQ(c.at(3, 3), kWhite);
}

// One pixel gets the `before` colour, then PatBlt runs over it with a red brush selected.
// PATINVERT is an exclusive or of brush and destination: (255,255,0) with (255,0,0) gives
// (0,255,0).
TEST_F(GdiDrawing, RasterOperations) {
  struct Case {
    DWORD rop;
    COLORREF before, expected;
  };
  const Case cases[] = {
      {BLACKNESS, kWhite, kBlack},
      {WHITENESS, kBlack, kWhite},
      {DSTINVERT, RGB(0, 255, 0), RGB(255, 0, 255)},
      {PATCOPY, kWhite, kRed},
      {PATINVERT, RGB(255, 255, 0), RGB(0, 255, 0)},
  };
  for (const Case& t : cases) {
    // Each case has a fresh canvas, so no result depends on the raster operation before it.
    Canvas c(4, 4);
    SetPixel(c.dc, 1, 1, t.before);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(c.dc, red);
    PatBlt(c.dc, 0, 0, 4, 4, t.rop);
    SelectObject(c.dc, old);
    DeleteObject(red);
    EXPECT_EQ(c.at(1, 1), t.expected) << std::hex << t.rop;
  }
}

TEST_F(GdiDrawing, MonochromeBlitsTakeTheTextAndBackgroundColours) {
  Canvas c(8, 1);
  // 0xA0 is 1010 0000, leftmost pixel in the highest bit. The second byte is padding, because
  // CreateBitmap takes rows aligned to 16 bits.
  const BYTE bits[2] = {0xA0, 0x00};  // white, black, white, then black
  HBITMAP mono = CreateBitmap(8, 1, 1, 1, bits);
  HDC source = CreateCompatibleDC(c.dc);
  HGDIOBJ old = SelectObject(source, mono);
  // The two colours are set on the destination DC, as that is where a blit from monochrome to
  // colour looks them up.
  SetTextColor(c.dc, kRed);
  SetBkColor(c.dc, RGB(0, 0, 255));
  BitBlt(c.dc, 0, 0, 8, 1, source, 0, 0, SRCCOPY);
  EXPECT_EQ(c.at(0, 0), RGB(0, 0, 255));  // white bits take the background colour
  EXPECT_EQ(c.at(1, 0), kRed);            // black bits take the text colour
  EXPECT_EQ(c.at(2, 0), RGB(0, 0, 255));
  // The source DC must let go of the bitmap before the bitmap can be deleted.
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(mono);
}

TEST_F(GdiDrawing, StretchBltEnlargesByWholePixels) {
  Canvas src(2, 2), dst(6, 6);
  SetPixel(src.dc, 0, 0, kRed);
  SetPixel(src.dc, 1, 1, kBlack);
  // Each source pixel becomes a 3x3 block: (0,0) covers 0 to 2 both ways, (1,1) covers 3 to 5, and
  // (5,0) comes from the white source pixel (1,0).
  StretchBlt(dst.dc, 0, 0, 6, 6, src.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(dst.at(0, 0), kRed);
  EXPECT_EQ(dst.at(2, 2), kRed);
  EXPECT_EQ(dst.at(3, 3), kBlack);
  EXPECT_EQ(dst.at(5, 0), kWhite);
}

// An 8-bit DIB of 3 by 2 pixels whose colour table follows the header directly, the layout that
// the casts to BITMAPINFO depend on. RGBQUAD stores blue first, so {0, 0, 255, 0} is red.
struct Dib8 {
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 3, 2, 1, 8, BI_RGB, 0, 0, 0, 3, 0};
  RGBQUAD colours[3] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};  // red, green, blue
};

TEST_F(GdiDrawing, DibRowsRunBottomUp) {
  Canvas c(3, 2);
  Dib8 dib;
  const BYTE bits[8] = {0, 1, 2, 0,   // bottom row (stride 4)
                        2, 2, 2, 0};  // top row
  // With a positive height the first row in memory is the lowest on screen. Index 2 of the second
  // row therefore shows as blue at (0,0), and 0 and 1 of the first row as red and green at y 1.
  // The result is the number of rows set.
  EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 3, 2, 0, 0, 0, 2, bits, reinterpret_cast<BITMAPINFO*>(&dib), DIB_RGB_COLORS), 2);
  EXPECT_EQ(c.at(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(c.at(0, 1), kRed);
  EXPECT_EQ(c.at(1, 1), RGB(0, 255, 0));
}

TEST_F(GdiDrawing, DibWithPaletteIndexesUsesTheSelectedPalette) {
  // LOGPALETTE already contains one PALETTEENTRY, so room for one more makes the two used here.
  std::vector<BYTE> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
  log->palVersion = 0x300;
  log->palNumEntries = 2;
  log->palPalEntry[0] = {10, 20, 30, 0};
  log->palPalEntry[1] = {200, 100, 50, 0};
  HPALETTE palette = CreatePalette(log);
  Canvas c(2, 1);
  // DIB_PAL_COLORS looks its colours up in the palette of the DC passed in, so the palette has to
  // be selected before CreateDIBitmap is called.
  HPALETTE old = SelectPalette(c.dc, palette, FALSE);
  RealizePalette(c.dc);
  // With DIB_PAL_COLORS the table behind the header holds 16-bit palette indexes in place of
  // RGBQUADs. The order {1, 0} is swapped on purpose, so that using the pixel value directly as a
  // palette entry would give the wrong colours.
  struct {
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 2, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
    WORD indexes[2] = {1, 0};
  } dib;
  const BYTE bits[4] = {0, 1, 0, 0};
  HBITMAP bitmap = CreateDIBitmap(c.dc, &dib.header, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&dib), DIB_PAL_COLORS);
  ASSERT_TRUE(bitmap);
  HDC source = CreateCompatibleDC(c.dc);
  HGDIOBJ old_bitmap = SelectObject(source, bitmap);
  BitBlt(c.dc, 0, 0, 2, 1, source, 0, 0, SRCCOPY);
  EXPECT_EQ(c.at(0, 0), RGB(200, 100, 50));  // pixel 0 names index 0 of the table, which is palette entry 1
  EXPECT_EQ(c.at(1, 0), RGB(10, 20, 30));
  SelectObject(source, old_bitmap);
  DeleteDC(source);
  DeleteObject(bitmap);
  // The previous palette is selected again before this one is deleted.
  SelectPalette(c.dc, old, FALSE);
  DeleteObject(palette);
}

TEST_F(GdiDrawing, MalformedDibHeadersAreRefused) {
  Canvas c(4, 4);
  struct Case {
    LONG width, height;
    WORD bits;
    DWORD compression;
  };
  // Each case spoils one thing in an otherwise valid header: no width, no height, an unknown bit
  // count, run-length compression, or a width of 70000. The last would need 280,000 bytes from a
  // 64-byte buffer, so the refusal has to come before the pixels are read.
  const Case cases[] = {{0, 4, 8, BI_RGB}, {4, 0, 8, BI_RGB}, {4, 4, 7, BI_RGB}, {4, 4, 8, BI_RLE8}, {70000, 4, 8, BI_RGB}};
  const BYTE bits[64] = {};
  for (const Case& t : cases) {
    Dib8 dib;
    dib.header.biWidth = t.width;
    dib.header.biHeight = t.height;
    dib.header.biBitCount = t.bits;
    dib.header.biCompression = t.compression;
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 4, 4, 0, 0, 4, 4, bits, reinterpret_cast<BITMAPINFO*>(&dib), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(CreateDIBitmap(c.dc, &dib.header, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&dib), DIB_RGB_COLORS), 0);
  }
}

TEST_F(GdiDrawing, TextSitsInItsCellAndAlignsOnTheBaseline) {
  Canvas c(120, 60);
  SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // The extent is packed into one DWORD, with the width in the low word and the height in the high
  // word.
  const DWORD extent = GetTextExtent(c.dc, "Hg", 2);
  EXPECT_EQ(HIWORD(extent), tm.tmHeight);
  SetBkMode(c.dc, TRANSPARENT);
  TextOut(c.dc, 10, 20, "Hg", 2);
  // The scan finds the box around all black pixels. The start values lie outside the canvas, so if
  // nothing was drawn `bottom` stays -1 and the descender check fails.
  int top = 1000, bottom = -1, left = 1000, right = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      if (c.at(x, y) == kBlack) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GE(top, 20);
  EXPECT_LT(bottom, 20 + tm.tmHeight);
  EXPECT_GT(bottom, 20 + tm.tmAscent - 1);  // the g descends below the baseline
  EXPECT_GE(left, 10);
  EXPECT_LT(right, 10 + LOWORD(extent));
  // With TA_BASELINE the same text moves up by the ascent.
  PatBlt(c.dc, 0, 0, 120, 60, WHITENESS);
  // Now y 40 names the baseline instead of the top of the cell, so the lowest row of a letter
  // without a descender is 39.
  SetTextAlign(c.dc, TA_BASELINE);
  TextOut(c.dc, 10, 40, "H", 1);
  int h_bottom = -1;
  // Only columns 11 and 12 are sampled, just right of the start at x 10, to meet the left stem of
  // the H; the last hit going down is its lowest row.
  for (int y = 0; y < 60; ++y)
    if (c.at(11, y) == kBlack || c.at(12, y) == kBlack) h_bottom = y;
  EXPECT_EQ(h_bottom, 39);  // the H stands on the baseline
}

TEST_F(GdiDrawing, DrawTextCentresAndMeasures) {
  Canvas c(200, 40);
  SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT));
  RECT measured{0, 0, 0, 0};
  // DT_CALCRECT draws nothing and only writes the size into the rectangle: two lines high and as
  // wide as the wider line, "lines". A length of -1 means that the text ends at its null.
  const int height = DrawText(c.dc, "Two\nlines", -1, &measured, DT_CALCRECT);
  TEXTMETRIC tm;
  GetTextMetrics(c.dc, &tm);
  EXPECT_EQ(height, 2 * tm.tmHeight);
  EXPECT_EQ(measured.right, LOWORD(GetTextExtent(c.dc, "lines", 5)));
  RECT box{0, 0, 200, 40};
  SetBkMode(c.dc, TRANSPARENT);
  DrawText(c.dc, "&Mid", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  int left = 1000, right = -1;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      if (c.at(x, y) == kBlack) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  // The ampersand is a prefix that is not itself drawn, so only "Mid" is centred in the 200
  // pixels. The tolerance of 3 allows for blank space beside the letters and for rounding.
  EXPECT_NEAR((left + right) / 2, 100, 3);
}

TEST_F(GdiDrawing, DeviceCapsFollowTheDepth) {
  struct Case {
    int depth, bits, colours, palette;
    bool palette_device;
  };
  // The bit count is compared as BITSPIXEL times PLANES, so a planar and a packed layout both fit.
  // Only depth 8 is a palette device, with 20 colours beside 256 palette entries; depth 24 reports
  // -1 colours.
  const Case cases[] = {{1, 1, 2, 0, false}, {4, 4, 16, 0, false}, {8, 8, 20, 256, true}, {24, 24, -1, 0, false}};
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_TRUE(ic);
  for (const Case& c : cases) {
    // The same information context is kept across all depths, so its capabilities must be read
    // afresh on every call.
    tavrin_testing::set_display_depth(c.depth);
    EXPECT_EQ(GetDeviceCaps(ic, BITSPIXEL) * GetDeviceCaps(ic, PLANES), c.bits);
    EXPECT_EQ(GetDeviceCaps(ic, NUMCOLORS), c.colours);
    EXPECT_EQ(GetDeviceCaps(ic, SIZEPALETTE), c.palette);
    EXPECT_EQ((GetDeviceCaps(ic, RASTERCAPS) & RC_PALETTE) != 0, c.palette_device);
  }
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  DeleteDC(ic);
  tavrin_testing::set_display_depth(24);
}

TEST_F(GdiDrawing, LowDepthsShowOnlyTheirDeviceColours) {
  tavrin_testing::set_display_depth(4);
  Canvas c(2, 1);
  SetPixel(c.dc, 0, 0, RGB(250, 10, 10));
  EXPECT_EQ(c.at(0, 0), kRed);
  // The canvas was made at depth 4, but the drawing follows the depth now in force: of black and
  // white, (200,200,200) is nearer to white, while 16 colours would have offered a light gray.
  tavrin_testing::set_display_depth(1);
  SetPixel(c.dc, 1, 0, RGB(200, 200, 200));
  EXPECT_EQ(c.at(1, 0), kWhite);
  tavrin_testing::set_display_depth(24);
}

// Most calls here need only succeed without touching memory outside the 8x8 and 4x4 bitmaps; the
// pixels they leave are not compared.
TEST_F(GdiDrawing, ExtremeCoordinatesAreClippedNotFollowed) {
  Canvas c(8, 8), src(4, 4);
  SetPixel(src.dc, 0, 0, kRed);
  EXPECT_TRUE(BitBlt(c.dc, -32768, -32768, 65535, 65535, src.dc, 0, 0, SRCCOPY));
  // The negative extents mirror the image, and together with the large origin they take the corner
  // arithmetic to the limits of 16 bits.
  EXPECT_TRUE(StretchBlt(c.dc, 32767, 0, -32768, 32767, src.dc, 3, 3, -4, -4, SRCCOPY));
  EXPECT_TRUE(PatBlt(c.dc, 0, 0, 32767, 32767, DSTINVERT));
  EXPECT_TRUE(Rectangle(c.dc, -30000, -30000, 30000, 30000));
  MoveTo(c.dc, -32768, -32768);
  EXPECT_TRUE(LineTo(c.dc, 32767, 32767));
  EXPECT_EQ(CreateCompatibleBitmap(c.dc, 32767, 32767), 0);  // past the size limit
  EXPECT_EQ(CreateBitmap(-1, 5, 1, 1, nullptr), 0);
  EXPECT_EQ(GetPixel(c.dc, 100, 100), CLR_INVALID);
}

TEST_F(GdiDrawing, SelectedAndStockObjectsAreNotDeleted) {
  Canvas c(2, 2);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(c.dc, pen);
  // The refused deletion leaves the pen intact, which is why deleting it succeeds once the old pen
  // is back in the DC.
  EXPECT_FALSE(DeleteObject(pen));
  SelectObject(c.dc, old);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen));  // already gone
  EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
  LOGPEN log;
  // GetObject returns the number of bytes it wrote, so a full LOGPEN shows that the stock pen is
  // still there after the attempt to delete it.
  EXPECT_EQ(GetObject(GetStockObject(BLACK_PEN), sizeof(log), &log), static_cast<int>(sizeof(log)));
  EXPECT_EQ(log.lopnColor, kBlack);
}

}  // namespace
