// Input the desktop delivers beyond keys and clicks: filtered peeks that leave the mouse alone, wheel notches
// as scroll messages, and characters typed through the keyboard layout.
#include "window_recorder_support.h"

namespace {

using DesktopInput = WindowTest;

// The tests here inject input in screen coordinates, let the queue run and compare what the
// recording windows received. The record behind received() is shared, so each test clears it once
// its windows have settled, and only() then picks one kind of message in order of arrival.
std::vector<Received> only(UINT message) {
  std::vector<Received> out;
  for (const Received& r : received())
    if (r.message == message) out.push_back(r);
  return out;
}

TEST_F(DesktopInput, AKeyboardPollLeavesTheMouseQueuedAndTheHourglassUp) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  tavrin_testing::run_until_idle();
  const HCURSOR wait = LoadCursor(0, IDC_WAIT);
  SetCursor(wait);
  received().clear();
  tavrin_testing::inject_mouse_move(150, 100);
  tavrin_testing::inject_key_press(VK_ESCAPE);
  MSG msg;
  // The move was injected before the key, yet the filter must pass over it and leave it queued.
  // Routing it here would send WM_SETCURSOR and replace the hourglass with the arrow.
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_ESCAPE));
  EXPECT_EQ(GetCursor(), wait);
  EXPECT_TRUE(only(WM_SETCURSOR).empty());
  // Once the job is done, the move is routed as usual and the class cursor returns.
  tavrin_testing::run_until_idle();
  EXPECT_EQ(only(WM_SETCURSOR).size(), 1u);
  EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
  EXPECT_EQ(only(WM_MOUSEMOVE).size(), 1u);
  (void)top;
}

struct WheelCase {
  const char* what;
  // Negative turns scroll down and positive ones up. Each notch gives three line steps, so 2
  // notches give 6.
  int notches;
  bool shift;
  DWORD parent_style;  // the parent holds the scroll bar; the wheel turns over its plain child
  UINT message;
  WPARAM step;
  size_t steps;  // line steps before SB_ENDSCROLL
};

class Wheel : public DesktopInput, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(Wheel, NotchesBecomeThreeLineStepsOfTheWindowWithTheBar) {
  const WheelCase& c = GetParam();
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE | c.parent_style, 0, 0, 300, 200);
  const HWND child = make_child(top, WS_VISIBLE, 10, 10, 100, 100);
  tavrin_testing::run_until_idle();
  POINT p{20, 20};
  ClientToScreen(child, &p);
  if (c.shift) tavrin_testing::inject_key(VK_SHIFT, true);
  tavrin_testing::inject_wheel(p.x, p.y, c.notches);
  // Cleared before the queue runs, so the record holds just what the wheel causes during that run.
  received().clear();
  tavrin_testing::run_until_idle();
  // Two notches up expect six SB_LINEUP and one closing SB_ENDSCROLL, seven messages in all. With
  // no bar there are no steps, and the closing message must be missing too.
  std::vector<Received> expected(c.steps, Received{top, c.message, c.step, 0});
  if (c.steps) expected.push_back({top, c.message, SB_ENDSCROLL, 0});
  // Both directions are gathered, so a scroll message sent along the wrong axis fails the
  // comparison as well.
  std::vector<Received> got = only(WM_VSCROLL);
  for (const Received& r : only(WM_HSCROLL)) got.push_back(r);
  EXPECT_EQ(got, expected);
  // Shift is let go after the queue has run, so it is still down while the wheel is handled.
  if (c.shift) tavrin_testing::inject_key(VK_SHIFT, false);
  tavrin_testing::run_until_idle();
}

// The sideways case can use SB_LINEDOWN because SB_LINERIGHT has the same value.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wheel,
    ::testing::Values(WheelCase{"DownOneNotch", -1, false, WS_VSCROLL, WM_VSCROLL, SB_LINEDOWN, 3},
                      WheelCase{"UpTwoNotches", 2, false, WS_VSCROLL, WM_VSCROLL, SB_LINEUP, 6},
                      WheelCase{"ShiftScrollsSideways", -1, true, WS_HSCROLL, WM_HSCROLL, SB_LINEDOWN, 3},
                      WheelCase{"NoBarNoScroll", -1, false, 0, WM_VSCROLL, SB_LINEDOWN, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DesktopInput, LayoutCharactersReachTheFocusUnlessAltMakesThemMnemonics) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  tavrin_testing::run_until_idle();
  SetFocus(top);
  received().clear();
  // A code above 0x7F has to arrive as 0xE4 and not as a sign-extended negative value.
  tavrin_testing::inject_char(0xE4);  // a-umlaut from a German layout
  tavrin_testing::inject_char('/');
  tavrin_testing::inject_key(VK_MENU, true);
  // With Alt down this letter must not show up as WM_CHAR, so the list below ends with the slash.
  tavrin_testing::inject_char('f');
  tavrin_testing::inject_key(VK_MENU, false);
  tavrin_testing::run_until_idle();
  const std::vector<Received> expected = {{top, WM_CHAR, 0xE4, 1}, {top, WM_CHAR, '/', 1}};
  EXPECT_EQ(only(WM_CHAR), expected);
}

}  // namespace
