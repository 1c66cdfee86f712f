// Update regions and paint messages: paint comes only when nothing else waits, invalidation arithmetic,
// erasing, children and clipping styles, ScrollDC moving pixels and reporting the uncovered strip, and the
// band-by-band repaint that views build on these rules.
#include "window_recorder_support.h"

namespace {

using PaintUpdate = WindowTest;

// Invalidates and scrolls real windows, then checks the messages they received, their update
// regions or the pixels on the screen. Most tests first run until idle, so that the paint caused
// by creating the window is over before the step under test. Regions are held in this small owner,
// which deletes its handle on leaving the scope, even when an assertion ends the test early. The
// last test replaces the window's paint handling with a hook that keeps its progress in a global
// between messages.
struct Rgn {
  HRGN h = CreateRectRgn(0, 0, 0, 0);
  ~Rgn() { DeleteObject(h); }
};

// Coordinates are narrowed to 16 bits, so values must lie between -32768 and 32767.
RECT rect(int l, int t, int r, int b) { return {static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)}; }

TEST_F(PaintUpdate, PaintWaitsUntilTheQueueIsOtherwiseEmpty) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150);
  tavrin_testing::run_until_idle();
  received().clear();
  // The window is invalidated before the messages are posted, so a paint queued in plain order
  // would come first and fail the comparison.
  InvalidateRect(top, nullptr, FALSE);
  PostMessage(top, WM_USER + 1, 0, 0);
  PostMessage(top, WM_USER + 2, 0, 0);
  tavrin_testing::run_until_idle();
  EXPECT_EQ(received_messages(top), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT}));
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));  // BeginPaint validated everything
}

TEST_F(PaintUpdate, PaintMessagesAreNotRemovedUntilValidated) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150);
  tavrin_testing::run_until_idle();
  InvalidateRect(top, nullptr, FALSE);
  MSG msg;
  // PM_REMOVE does not take a paint message away, because it is produced for as long as the window
  // has an update region. Only validating ends it.
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE));  // still there: nobody painted
  ValidateRect(top, nullptr);
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&msg, top, WM_USER, WM_USER + 10, PM_REMOVE));
}

TEST_F(PaintUpdate, UpdateRegionArithmetic) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
  tavrin_testing::run_until_idle();
  // The two squares overlap from 40 to 50, and their bounding box runs from 10 to 80. The cut then
  // removes everything left of and above 45.
  const RECT a = rect(10, 10, 50, 50), b = rect(40, 40, 80, 80), cut = rect(0, 0, 45, 45);
  InvalidateRect(top, &a, FALSE);
  InvalidateRect(top, &b, FALSE);
  RECT box;
  EXPECT_TRUE(GetUpdateRect(top, &box, FALSE));
  const RECT both = rect(10, 10, 80, 80);
  EXPECT_TRUE(EqualRect(&box, &both));
  ValidateRect(top, &cut);
  Rgn update;
  EXPECT_EQ(GetUpdateRgn(top, update.h, FALSE), COMPLEXREGION);
  // The first probe lies in the part cut away. The second has x from 46 to 48, just right of the
  // cut but still inside the first square. The third lies in the overlap and is cut too, so
  // validating removes an area however often it was invalidated.
  const RECT removed = rect(20, 20, 30, 30), kept = rect(46, 12, 48, 14), corner = rect(41, 41, 44, 44);
  EXPECT_FALSE(RectInRegion(update.h, &removed));
  EXPECT_TRUE(RectInRegion(update.h, &kept));
  EXPECT_FALSE(RectInRegion(update.h, &corner));
  // Invalidating outside the client area adds nothing.
  ValidateRect(top, nullptr);
  const RECT outside = rect(1000, 1000, 1100, 1100);
  InvalidateRect(top, &outside, TRUE);
  EXPECT_FALSE(GetUpdateRect(top, &box, FALSE));
}

TEST_F(PaintUpdate, BeginPaintErasesOnceAndReportsTheArea) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
  tavrin_testing::run_until_idle();
  received().clear();
  const RECT r = rect(5, 6, 25, 36);
  InvalidateRect(top, &r, TRUE);
  PAINTSTRUCT ps;
  // Called directly and not from a WM_PAINT, so the erase request is the only message recorded. It
  // is sent because the area was invalidated with TRUE.
  HDC hdc = BeginPaint(top, &ps);
  EXPECT_TRUE(EqualRect(&ps.rcPaint, &r));
  EXPECT_FALSE(ps.fErase);  // the default procedure erased it
  EXPECT_EQ(received_messages(top), std::vector<UINT>{WM_ERASEBKGND});
  // The paint DC is clipped to the update region.
  RECT clip;
  GetClipBox(hdc, &clip);
  EXPECT_TRUE(EqualRect(&clip, &r));
  EndPaint(top, &ps);
  // With a null rectangle the call only tells whether anything is left to paint.
  EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
}

TEST_F(PaintUpdate, ChildrenAreInvalidatedUnlessTheParentClipsThem) {
  struct Case {
    DWORD parent_style;
    bool child_invalid;
  };
  const Case cases[] = {{0, true}, {WS_CLIPCHILDREN, false}};
  for (const Case& c : cases) {
    const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE | c.parent_style, 0, 0, 300, 300);
    const HWND child = make_child(top, WS_VISIBLE, 10, 10, 50, 50);
    tavrin_testing::run_until_idle();
    InvalidateRect(top, nullptr, FALSE);
    EXPECT_EQ(GetUpdateRect(child, nullptr, FALSE) != 0, c.child_invalid) << c.parent_style;
    // Lets the pending paints finish before the window is destroyed, so the next case starts with
    // an empty queue.
    tavrin_testing::run_until_idle();
    DestroyWindow(top);
  }
}

TEST_F(PaintUpdate, ParentPaintsBeforeItsChildren) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
  const HWND child = make_child(top, WS_VISIBLE, 10, 10, 50, 50);
  tavrin_testing::run_until_idle();
  received().clear();
  InvalidateRect(top, nullptr, TRUE);
  tavrin_testing::run_until_idle();
  std::vector<HWND> order;
  for (const Received& r : received())
    if (r.message == WM_PAINT) order.push_back(r.hwnd);
  // The parent does not clip its children, so its erasing covers them. If it painted second, it
  // would wipe out what the child had drawn.
  EXPECT_EQ(order, (std::vector<HWND>{top, child}));
}

TEST_F(PaintUpdate, ClippingBySiblingsFollowsTheStyle) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
  // The siblings share the square from 50 to 100. WS_CLIPSIBLINGS keeps that part out of the lower
  // window's DC, so a fill of its whole client area stops there.
  const HWND lower = make_child(top, WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 100, 100, 1);
  make_child(top, WS_VISIBLE, 50, 50, 100, 100, 2);  // above `lower`, overlapping its corner
  tavrin_testing::run_until_idle();
  HDC hdc = GetDC(lower);
  const RECT all = rect(0, 0, 100, 100);
  FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(lower, hdc);
  // One point lies in the free part and one in the overlap. They are converted because pixels are
  // read in screen coordinates.
  POINT inside{10, 10}, covered{70, 70};
  ClientToScreen(lower, &inside);
  ClientToScreen(lower, &covered);
  EXPECT_EQ(pixel_at(inside.x, inside.y), 0x000000u);
  EXPECT_EQ(pixel_at(covered.x, covered.y), 0xFFFFFFu);  // the sibling above keeps its white
}

TEST_F(PaintUpdate, ScrollDcMovesPixelsAndReportsTheUncoveredStrip) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
  tavrin_testing::run_until_idle();
  HDC hdc = GetDC(top);
  const RECT mark = rect(10, 10, 20, 20);
  FillRect(hdc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT client, uncovered;
  GetClientRect(top, &client);
  Rgn region;
  // Moving by (5, 8) takes the black square from 10..20 to x 15..25 and y 18..28, which contains
  // (22, 25).
  ASSERT_TRUE(ScrollDC(hdc, 5, 8, &client, &client, region.h, &uncovered));
  ReleaseDC(top, hdc);
  POINT moved{22, 25}, overwritten{11, 11};
  ClientToScreen(top, &moved);
  ClientToScreen(top, &overwritten);
  EXPECT_EQ(pixel_at(moved.x, moved.y), 0x000000u);
  EXPECT_EQ(pixel_at(overwritten.x, overwritten.y), 0xFFFFFFu);  // took the white from (6, 3)
  // The strips along the top and the left edge were uncovered, nothing else.
  const RECT whole = rect(0, 0, client.right, client.bottom);
  // The uncovered strips, 8 rows at the top and 5 columns at the left, form an L whose bounding
  // box is the whole client area. The rectangle alone proves little, so the region is probed as
  // well.
  EXPECT_TRUE(EqualRect(&uncovered, &whole));
  const RECT top_strip = rect(100, 0, 110, 8), left_strip = rect(0, 100, 5, 110), kept = rect(50, 50, 60, 60);
  EXPECT_TRUE(RectInRegion(region.h, &top_strip));
  EXPECT_TRUE(RectInRegion(region.h, &left_strip));
  EXPECT_FALSE(RectInRegion(region.h, &kept));
}

TEST_F(PaintUpdate, ScrollWindowMovesThePendingUpdate) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
  tavrin_testing::run_until_idle();
  const RECT pending = rect(10, 100, 20, 110);
  InvalidateRect(top, &pending, FALSE);
  ScrollWindow(top, 0, 40, nullptr, nullptr);
  Rgn update;
  GetUpdateRgn(top, update.h, FALSE);
  // The pending rows 100 to 110 move down by 40 to 140 to 150. The 40 rows exposed at the top are
  // added to the update region.
  const RECT old_place = rect(12, 102, 18, 108), new_place = rect(12, 142, 18, 148), strip = rect(100, 0, 110, 40);
  EXPECT_FALSE(RectInRegion(update.h, &old_place));
  EXPECT_TRUE(RectInRegion(update.h, &new_place));
  EXPECT_TRUE(RectInRegion(update.h, &strip));
}

// The progressive repaint of a view: the first paint only records the area, each later paint draws one band
// and invalidates the next (24 rows). A 480-row view needs 1 + 20 paint messages.
struct Bands {
  HWND view = 0;
  int paints = 0;
  // The start of the band now due, and the end of the area that the first paint recorded.
  int top = 0, bottom = 0;
  // True from the paint that records the area until the one that finds no band left.
  bool running = false;
};
Bands g_bands;

bool band_painter(HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
  if (msg != WM_PAINT || hwnd != g_bands.view) return false;
  ++g_bands.paints;
  PAINTSTRUCT ps;
  // Validating has to come before the InvalidateRect below; the other way round, it would discard
  // the request for the next band and the sequence would stop.
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  if (!g_bands.running) {
    // With nothing to paint no sequence starts, but the message still counts as handled.
    if (IsRectEmpty(&ps.rcPaint)) return true;
    g_bands.running = true;
    g_bands.top = ps.rcPaint.top;
    g_bands.bottom = ps.rcPaint.bottom;
  } else {
    // The band requested by the previous paint is now done. When the next start reaches the
    // bottom, nothing more is invalidated, and so no further paint comes.
    g_bands.top += 24;
    if (g_bands.top >= g_bands.bottom) {
      g_bands.running = false;
      *result = 0;
      return true;
    }
  }
  RECT next;
  // Takes the full client width and narrows only the rows. A last band reaching below the client
  // area does no harm, since invalidation outside it adds nothing.
  GetClientRect(hwnd, &next);
  next.top = static_cast<int16_t>(g_bands.top);
  next.bottom = static_cast<int16_t>(g_bands.top + 24);
  InvalidateRect(hwnd, &next, FALSE);
  *result = 0;
  return true;
}

TEST_F(PaintUpdate, BandPaintingTakesOnePaintPerBand) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 600);
  const HWND view = make_child(top, WS_VISIBLE, 0, 0, 300, 480);
  tavrin_testing::run_until_idle();
  // Resets the count after the creation paints and names the window before the hook is installed,
  // because the hook ignores other windows.
  g_bands = {};
  g_bands.view = view;
  set_recorder_hook(band_painter);
  InvalidateRect(view, nullptr, FALSE);
  tavrin_testing::run_until_idle();
  // Paint 1 records 0 to 480 and requests rows 0 to 24. Paint 2 moves the start to 24, paint 20 to
  // 456, and paint 21 reaches 480 and stops.
  EXPECT_EQ(g_bands.paints, 21);
  EXPECT_FALSE(g_bands.running);
}

}  // namespace
