// Region arithmetic: combining modes, offsets, boxes and hit tests, and clip regions of a DC.
#include <gtest/gtest.h>

#include "windows.h"

namespace {

// Owns one region handle and deletes it at the end of the scope. It must not be copied, since both
// copies would delete the same handle.
struct Rgn {
  HRGN h;
  Rgn(int l, int t, int r, int b) : h(CreateRectRgn(l, t, r, b)) {}
  ~Rgn() { DeleteObject(h); }
};

// The `out` point tells regions with the same box apart: (12,2) lies in the box of the union but
// in neither square, and (7,7) is in the overlap that RGN_XOR and RGN_DIFF remove. RGN_COPY
// ignores b, and (10,10) fails because right and bottom edges are exclusive.
TEST(GdiRegion, CombineModes) {
  struct Case {
    int mode;
    int complexity;
    RECT box;
    POINT in, out;
  };
  // a = (0,0)-(10,10), b = (5,5)-(15,15)
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {7, 7}, {2, 2}},
      {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {12, 2}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {2, 2}, {7, 7}},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {2, 7}, {7, 7}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {9, 9}, {10, 10}},
  };
  for (const Case& c : cases) {
    // CombineRgn needs an existing region as its destination and replaces what it holds, so `out`
    // starts empty.
    Rgn a(0, 0, 10, 10), b(5, 5, 15, 15), out(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out.h, a.h, b.h, c.mode), c.complexity) << c.mode;
    RECT box;
    GetRgnBox(out.h, &box);
    EXPECT_TRUE(EqualRect(&box, &c.box)) << c.mode;
    EXPECT_TRUE(PtInRegion(out.h, c.in.x, c.in.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(out.h, c.out.x, c.out.y)) << c.mode;
  }
}

TEST(GdiRegion, EqualAreasCompareEqualWhateverTheirHistory) {
  Rgn left(0, 0, 5, 10), right(5, 0, 10, 10), whole(0, 0, 10, 10), joined(0, 0, 0, 0);
  // The halves share the edge at x 5 and must merge into one rectangle; if they stayed two, the
  // result would be COMPLEXREGION.
  EXPECT_EQ(CombineRgn(joined.h, left.h, right.h, RGN_OR), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(joined.h, whole.h));
  Rgn empty(0, 0, 0, 0), nothing(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(nothing.h, whole.h, whole.h, RGN_DIFF), NULLREGION);
  EXPECT_TRUE(EqualRgn(nothing.h, empty.h));
}

TEST(GdiRegion, OffsetAndRectangleTests) {
  Rgn r(0, 0, 10, 10);
  // The region becomes (100,-5)-(110,5). A rectangle starting at x 110 only shares its edge and no
  // pixel, so it does not count as inside.
  EXPECT_EQ(OffsetRgn(r.h, 100, -5), SIMPLEREGION);
  RECT box;
  GetRgnBox(r.h, &box);
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.top, -5);
  const RECT touching{110, 0, 120, 5}, overlapping{105, 0, 120, 5};
  EXPECT_FALSE(RectInRegion(r.h, &touching));
  EXPECT_TRUE(RectInRegion(r.h, &overlapping));
  EXPECT_EQ(CombineRgn(r.h, r.h, 0, RGN_AND), ERROR);  // a second region is required
  EXPECT_EQ(GetRgnBox(0, &box), ERROR);
}

TEST(GdiRegion, ClipRegionsLimitDrawing) {
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
  ReleaseDC(0, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, 20, 20, WHITENESS);
  IntersectClipRect(dc, 5, 5, 15, 15);
  // The clip region is now a ring: 5 to 14 both ways without 8 to 11. Black lands on (6,6) but not
  // on (2,2) or (10,10).
  ExcludeClipRect(dc, 8, 8, 12, 12);
  PatBlt(dc, 0, 0, 20, 20, BLACKNESS);
  // Clipping is removed before reading, because GetPixel returns CLR_INVALID for points outside
  // the clip region.
  SelectClipRgn(dc, 0);
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 6, 6), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
