// When drawing reaches the backend: during a band loop that only polls for keys, at most once per interval
// while work runs, always before the layer waits, and only the boxes that changed.
#include "window_recorder_support.h"

namespace {

class ScreenPresent : public WindowTest {
 protected:
  void TearDown() override {
    tavrin_testing::set_present_interval_ms(16);
    WindowTest::TearDown();
  }
  // Draws one band of the window's client area and polls for Esc, as a band-by-band repaint does.
  static void draw_band_and_poll(HWND hwnd, int band) {
    HDC hdc = GetDC(hwnd);
    const RECT r{0, static_cast<int16_t>(band * 10), 100, static_cast<int16_t>(band * 10 + 10)};
    FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(hwnd, hdc);
    MSG msg;
    PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
  }
};

TEST_F(ScreenPresent, EveryBandIsShownWhileTheLoopRuns) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  tavrin_testing::run_until_idle();
  tavrin_testing::set_present_interval_ms(0);
  const unsigned before = tavrin_testing::present_count();
  for (int band = 0; band < 5; ++band) {
    draw_band_and_poll(top, band);
    EXPECT_EQ(tavrin_testing::present_count(), before + band + 1) << "band " << band;
  }
}

TEST_F(ScreenPresent, AFastLoopPresentsOnceAndTheWaitShowsTheRest) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  tavrin_testing::run_until_idle();
  tavrin_testing::set_present_interval_ms(0);
  draw_band_and_poll(top, 0);
  // No interval passes during the loop: nothing more is presented until the layer waits.
  tavrin_testing::set_present_interval_ms(60 * 60 * 1000);
  const unsigned before = tavrin_testing::present_count();
  for (int band = 1; band < 8; ++band) draw_band_and_poll(top, band);
  EXPECT_EQ(tavrin_testing::present_count(), before);
  WaitMessage();
  EXPECT_EQ(tavrin_testing::present_count(), before + 1);
  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  const RECT shown = tavrin_testing::last_present_bounds();
  EXPECT_EQ(shown.left, origin.x);
  EXPECT_EQ(shown.top, origin.y + 10);
  EXPECT_EQ(shown.right, origin.x + 100);
  EXPECT_EQ(shown.bottom, origin.y + 80);
}

TEST_F(ScreenPresent, DistantChangesStaySeparateBoxes) {
  const HWND top = make_top(WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700);
  tavrin_testing::run_until_idle();
  tavrin_testing::set_present_interval_ms(0);
  draw_band_and_poll(top, 0);
  HDC hdc = GetDC(top);
  const RECT low{0, 690, 10, 700}, high{990, 0, 1000, 10};
  FillRect(hdc, &low, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FillRect(hdc, &high, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(top, hdc);
  // Two 10 x 10 boxes in opposite corners upload as two boxes, not as the window between them.
  EXPECT_EQ(tavrin_testing::last_present_pixels(), 200u);
}

}  // namespace
