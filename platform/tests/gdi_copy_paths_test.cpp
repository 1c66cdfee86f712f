// Plain copies (SRCCOPY) take a row-wise path of their own; every other raster operation the general one. SRCPAINT
// onto black and SRCAND onto white also copy, through the general path, so each table case draws both ways and
// compares: DIB depths and row orders, zooms, mirroring, clipping, odd widths and offsets, and display depths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/dib_source.h"
#include "testing_screen.h"
#include "windows.h"

namespace {

constexpr int kCanvasWidth = 33, kCanvasHeight = 25;
constexpr int kPaletteSize = 16;  // small, since the 8-bit display searches it for every colour of a table

// A memory DC over a display-compatible bitmap (monochrome on the 1-bit display).
struct Canvas {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  Canvas() {
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, kCanvasWidth, kCanvasHeight);
    ReleaseDC(0, screen);
    old = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void fill(DWORD rop) const { PatBlt(dc, 0, 0, kCanvasWidth, kCanvasHeight, rop); }
  std::vector<uint32_t> pixels() const {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> out(static_cast<size_t>(kCanvasWidth) * kCanvasHeight);
    GetDIBits(dc, bitmap, 0, kCanvasHeight, out.data(), &info, DIB_RGB_COLORS);
    return out;
  }
};

// Index of the first differing pixel as "x,y: a vs b", or empty when equal.
std::string first_difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    char text[80];
    std::snprintf(text, sizeof text, "%zu,%zu: %06x vs %06x", i % kCanvasWidth, kCanvasHeight - 1 - i / kCanvasWidth,
                  a[i], b[i]);
    return text;
  }
  return {};
}

// A DIB of noise with a colour table of noise, so that every column and row has its own colours.
struct Dib {
  std::vector<uint8_t> info;
  std::vector<uint8_t> bits;
  const BITMAPINFO* header() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

Dib make_dib(int bit_count, int width, int height, bool top_down, UINT usage) {
  uint32_t seed = 0x1234567u + static_cast<uint32_t>(bit_count * 131 + width);
  auto noise = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  const int entries = bit_count <= 8 ? 1 << bit_count : 0;
  const size_t table = usage == DIB_PAL_COLORS ? entries * sizeof(WORD) : entries * sizeof(RGBQUAD);
  Dib dib;
  dib.info.assign(sizeof(BITMAPINFOHEADER) + table, 0);
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), width, top_down ? -height : height, 1,
                          static_cast<WORD>(bit_count), BI_RGB, 0, 0, 0, 0, 0};
  std::memcpy(dib.info.data(), &header, sizeof header);
  for (size_t i = sizeof header; i < dib.info.size(); ++i) dib.info[i] = noise();
  if (usage == DIB_PAL_COLORS) {  // indexes into the palette of kPaletteSize entries
    for (int i = 0; i < entries; ++i) {
      dib.info[sizeof header + 2 * i] %= kPaletteSize;
      dib.info[sizeof header + 2 * i + 1] = 0;
    }
  }
  const size_t stride = ((static_cast<size_t>(width) * bit_count + 31) / 32) * 4;
  dib.bits.resize(stride * height);
  for (uint8_t& b : dib.bits) b = noise();
  return dib;
}

HPALETTE make_palette() {
  std::vector<BYTE> storage(sizeof(LOGPALETTE) + (kPaletteSize - 1) * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
  log->palVersion = 0x300;
  log->palNumEntries = kPaletteSize;
  for (int i = 0; i < kPaletteSize; ++i)
    log->palPalEntry[i] = {static_cast<BYTE>(i * 17), static_cast<BYTE>(255 - i * 13), static_cast<BYTE>(i * 5), 0};
  return CreatePalette(log);
}

struct Geometry {
  const char* name;
  int x, y, w, h;      // destination
  int xs, ys, ws, hs;  // source
};

// The DIB is 13 x 9 (odd, so rows of every depth but 32 bits end in padding); the canvas is 33 x 25.
const Geometry kGeometries[] = {
    {"1:1", 0, 0, 13, 9, 0, 0, 13, 9},
    {"1:1 odd offsets beyond the source", 3, 1, 13, 9, 5, 3, 13, 9},
    {"1:1 partly left of and above the canvas", -5, -3, 13, 9, 1, 0, 13, 9},
    {"1:1 partly right of and below the canvas", 25, 20, 13, 9, 0, 0, 13, 9},
    {"1:1 one column at the right edge", 32, 0, 13, 9, 0, 0, 13, 9},
    {"zoom in 2", 1, 1, 26, 18, 0, 0, 13, 9},
    {"zoom in 3 on a part", 0, 0, 21, 15, 2, 1, 7, 5},
    {"zoom in 2 past the source", 0, 0, 33, 25, 5, 2, 17, 13},
    {"zoom out 2", 2, 2, 6, 4, 1, 1, 12, 8},
    {"zoom out 4", 5, 3, 3, 2, 0, 0, 12, 8},
    {"zoom 3:2", 0, 0, 20, 14, 1, 0, 13, 9},
    {"mirrored across", 13, 0, -13, 9, 0, 0, 13, 9},
    {"mirrored both ways, zoomed", 30, 20, -26, -18, 0, 0, 13, 9},
};

enum class Clip { None, Hole };

void select_clip(HDC dc, Clip clip) {
  if (clip == Clip::None) {
    SelectClipRgn(dc, 0);
    return;
  }
  HRGN outer = CreateRectRgn(1, 2, 31, 23);
  HRGN hole = CreateRectRgn(7, 5, 16, 12);
  CombineRgn(outer, outer, hole, RGN_DIFF);
  SelectClipRgn(dc, outer);
  DeleteObject(hole);
  DeleteObject(outer);
}

// Draws with SRCCOPY and with the general path's copies onto black and onto white; returns what differs.
template <typename Draw>
std::string compare_paths(const Canvas& canvas, Draw draw) {
  canvas.fill(BLACKNESS);
  draw(SRCCOPY);
  const std::vector<uint32_t> copy_on_black = canvas.pixels();
  if (copy_on_black == std::vector<uint32_t>(copy_on_black.size(), 0)) return "nothing drawn";
  canvas.fill(BLACKNESS);
  draw(SRCPAINT);
  std::string difference = first_difference(copy_on_black, canvas.pixels());
  if (!difference.empty()) return "on black " + difference;
  canvas.fill(WHITENESS);
  draw(SRCCOPY);
  const std::vector<uint32_t> copy_on_white = canvas.pixels();
  canvas.fill(WHITENESS);
  draw(SRCAND);
  difference = first_difference(copy_on_white, canvas.pixels());
  return difference.empty() ? difference : "on white " + difference;
}

class GdiCopyPaths : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { tavrin_testing::set_display_depth(GetParam()); }
  void TearDown() override { tavrin_testing::set_display_depth(24); }
};

TEST_P(GdiCopyPaths, DibsCopyAsTheGeneralPathDraws) {
  struct Format {
    int bits;
    UINT usage;
  };
  const Format formats[] = {{1, DIB_RGB_COLORS}, {4, DIB_RGB_COLORS}, {8, DIB_RGB_COLORS}, {8, DIB_PAL_COLORS},
                            {16, DIB_RGB_COLORS}, {24, DIB_RGB_COLORS}, {32, DIB_RGB_COLORS}};
  Canvas canvas;
  const HPALETTE palette = make_palette();
  const HPALETTE old_palette = SelectPalette(canvas.dc, palette, FALSE);
  RealizePalette(canvas.dc);
  for (const Format& format : formats)
    for (const bool top_down : {false, true}) {
      const Dib dib = make_dib(format.bits, 13, 9, top_down, format.usage);
      for (const Geometry& g : kGeometries)
        for (const Clip clip : {Clip::None, Clip::Hole}) {
          select_clip(canvas.dc, clip);
          const std::string difference = compare_paths(canvas, [&](DWORD rop) {
            StretchDIBits(canvas.dc, g.x, g.y, g.w, g.h, g.xs, g.ys, g.ws, g.hs, dib.bits.data(), dib.header(),
                          format.usage, rop);
          });
          EXPECT_EQ(difference, "") << format.bits << "-bit " << (format.usage == DIB_PAL_COLORS ? "palette " : "")
                                    << (top_down ? "top-down" : "bottom-up") << ", " << g.name
                                    << (clip == Clip::Hole ? ", clipped" : "");
        }
    }
  select_clip(canvas.dc, Clip::None);
  SelectPalette(canvas.dc, old_palette, FALSE);
  DeleteObject(palette);
}

TEST_P(GdiCopyPaths, BitmapsCopyAsTheGeneralPathDraws) {
  Canvas source;
  const Dib dib = make_dib(24, 13, 9, false, DIB_RGB_COLORS);
  source.fill(WHITENESS);
  SetDIBitsToDevice(source.dc, 0, 0, 13, 9, 0, 0, 0, 9, dib.bits.data(), dib.header(), DIB_RGB_COLORS);
  const BYTE mono_bits[18] = {0xA5, 0x3C, 0x0F, 0xF0, 0x55, 0xAA, 0x81, 0x7E, 0x18,
                              0xE7, 0x33, 0xCC, 0x96, 0x69, 0x01, 0x80, 0xFF, 0x00};
  const HBITMAP mono = CreateBitmap(16, 9, 1, 1, mono_bits);
  const HDC mono_dc = CreateCompatibleDC(source.dc);
  const HGDIOBJ old_mono = SelectObject(mono_dc, mono);
  Canvas canvas;
  SetTextColor(canvas.dc, RGB(200, 30, 90));
  SetBkColor(canvas.dc, RGB(10, 220, 140));
  for (const HDC from : {source.dc, mono_dc})
    for (const Geometry& g : kGeometries)
      for (const Clip clip : {Clip::None, Clip::Hole}) {
        select_clip(canvas.dc, clip);
        // The source's clip limits what it gives, as a window's would.
        select_clip(source.dc, clip);
        const std::string difference = compare_paths(canvas, [&](DWORD rop) {
          StretchBlt(canvas.dc, g.x, g.y, g.w, g.h, from, g.xs, g.ys, g.ws, g.hs, rop);
        });
        EXPECT_EQ(difference, "") << (from == mono_dc ? "monochrome, " : "colour, ") << g.name
                                  << (clip == Clip::Hole ? ", clipped" : "");
      }
  SelectObject(mono_dc, old_mono);
  DeleteDC(mono_dc);
  DeleteObject(mono);
}

// Whole runs of a DIB row hold the pixels that the pixel-by-pixel reading gives, for runs of every kind.
TEST_P(GdiCopyPaths, DibRowRunsHoldTheSinglePixels) {
  const DeviceContext plain;
  for (const int bit_count : {1, 4, 8, 16, 24, 32})
    for (const int width : {1, 2, 3, 13})
      for (const bool top_down : {false, true}) {
        const Dib picture = make_dib(bit_count, width, 3, top_down, DIB_RGB_COLORS);
        DibSource dib;
        ASSERT_TRUE(dib_source(plain, picture.header(), picture.bits.data(), DIB_RGB_COLORS, false, dib));
        std::vector<int> backwards_twice;  // every column twice, last column first
        for (int x = width - 1; x >= 0; --x) backwards_twice.insert(backwards_twice.end(), {x, x});
        for (int y = 0; y < 3; ++y) {
          std::vector<uint32_t> expected, got(backwards_twice.size());
          for (const int x : backwards_twice) expected.push_back(dib.pixel(x, y));
          dib.read_row(y, {0, backwards_twice.data()}, static_cast<int>(got.size()), got.data());
          EXPECT_EQ(got, expected) << bit_count << "-bit, width " << width << ", row " << y << ", mapped";
          for (const int first : {0, width / 2}) {
            got.assign(width - first, 0);
            expected.clear();
            for (int x = first; x < width; ++x) expected.push_back(dib.pixel(x, y));
            dib.read_row(y, {first, nullptr}, width - first, got.data());
            EXPECT_EQ(got, expected) << bit_count << "-bit, width " << width << ", row " << y << ", from " << first;
          }
        }
      }
}

INSTANTIATE_TEST_SUITE_P(DisplayDepths, GdiCopyPaths, ::testing::Values(24, 8, 1));

class GdiCopy : public ::testing::Test {
 protected:
  void SetUp() override { tavrin_testing::set_display_depth(24); }
};

// A copy within one bitmap reads the source as it was before the copy, in every direction.
TEST_F(GdiCopy, CopyWithinOneBitmapReadsTheSourceFirst) {
  const Dib dib = make_dib(24, kCanvasWidth, kCanvasHeight, false, DIB_RGB_COLORS);
  Canvas canvas, reference, original;
  SetDIBitsToDevice(original.dc, 0, 0, kCanvasWidth, kCanvasHeight, 0, 0, 0, kCanvasHeight, dib.bits.data(),
                    dib.header(), DIB_RGB_COLORS);
  struct Shift {
    int dx, dy, zoom;
  };
  const Shift shifts[] = {{3, 2, 1}, {-3, -2, 1}, {4, 0, 1}, {0, -5, 1}, {2, 1, 2}, {-1, -1, 2}};
  for (const Shift& s : shifts) {
    for (const Canvas* c : {&canvas, &reference})
      BitBlt(c->dc, 0, 0, kCanvasWidth, kCanvasHeight, original.dc, 0, 0, SRCCOPY);
    const int w = 20, h = 14;
    StretchBlt(canvas.dc, 6 + s.dx, 6 + s.dy, w * s.zoom, h * s.zoom, canvas.dc, 6, 6, w, h, SRCCOPY);
    StretchBlt(reference.dc, 6 + s.dx, 6 + s.dy, w * s.zoom, h * s.zoom, original.dc, 6, 6, w, h, SRCCOPY);
    EXPECT_EQ(first_difference(canvas.pixels(), reference.pixels()), "") << s.dx << "," << s.dy << " x" << s.zoom;
  }
}

// SetDIBitsToDevice with a band of rows draws exactly those rows of the whole picture, wherever they fall.
TEST_F(GdiCopy, DibBandsDrawTheirRowsOfTheWholePicture) {
  const int width = 13, height = 9;
  for (const int start : {0, 2, 5}) {
    const int lines = 3;
    const Dib dib = make_dib(8, width, height, false, DIB_RGB_COLORS);
    const size_t stride = 16;
    Canvas band, whole;
    for (const Canvas* c : {&band, &whole}) c->fill(BLACKNESS);
    SetDIBitsToDevice(band.dc, 2, 1, width, height, 0, 0, start, lines, dib.bits.data() + start * stride,
                      dib.header(), DIB_RGB_COLORS);
    // DIB rows start..start+lines-1 from the bottom are canvas rows 1 + height - start - lines onwards.
    HRGN rows = CreateRectRgn(0, 1 + height - start - lines, kCanvasWidth, 1 + height - start);
    SelectClipRgn(whole.dc, rows);
    DeleteObject(rows);
    SetDIBitsToDevice(whole.dc, 2, 1, width, height, 0, 0, 0, height, dib.bits.data(), dib.header(),
                      DIB_RGB_COLORS);
    EXPECT_EQ(first_difference(band.pixels(), whole.pixels()), "") << "start " << start;
  }
}

}  // namespace
