// Center_Dialog: the window lands in the middle of the screen whatever its size, keeping that size.
#include <gtest/gtest.h>

#include "center_dialog.h"
#include "testing_screen.h"

namespace {

struct CentreCase {
  int width, height;
  int expected_left, expected_top;  // on the 1024 x 768 screen of the tests
};

constexpr CentreCase kCentreCases[] = {
    {200, 100, 412, 334},
    {1024, 768, 0, 0},
    {201, 101, 411, 333},   // odd remainders round toward zero
    {1100, 800, -38, -16},  // larger than the screen: the excess hangs over both edges
};

TEST(CenterDialog, PutsTheWindowInTheMiddleOfTheScreen) {
  tavrin_testing::reset_window_manager();
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "CentredBox";
  ASSERT_TRUE(RegisterClass(&wc));
  for (const CentreCase& c : kCentreCases) {
    const HWND box = CreateWindow("CentredBox", "Box", WS_POPUP | WS_VISIBLE, 5, 7, c.width, c.height, 0, 0, 0,
                                  nullptr);
    Center_Dialog(box);
    RECT rect;
    GetWindowRect(box, &rect);
    EXPECT_EQ(rect.left, c.expected_left) << c.width << "x" << c.height;
    EXPECT_EQ(rect.top, c.expected_top) << c.width << "x" << c.height;
    EXPECT_EQ(rect.right - rect.left, c.width);
    EXPECT_EQ(rect.bottom - rect.top, c.height);
    DestroyWindow(box);
  }
}

}  // namespace
