// Input routed to windows: clicks and moves in client coordinates, capture, double clicks, keys with their
// characters, scroll bars that send every code, dragging the caption, and timers.
#include "window_recorder_support.h"

namespace {

using WindowInput = WindowTest;

// Filters the recorder's log by an inclusive message range, keeping the order. An hwnd of 0
// accepts every window. The result is a copy, so it stays valid when a test clears the log
// afterwards.
std::vector<Received> only(UINT first, UINT last, HWND hwnd = 0) {
  std::vector<Received> out;
  for (const Received& r : received())
    if (r.message >= first && r.message <= last && (!hwnd || r.hwnd == hwnd)) out.push_back(r);
  return out;
}

TEST_F(WindowInput, ClickReachesTheChildUnderThePointer) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  const HWND child = make_child(top, WS_VISIBLE, 20, 30, 60, 40);
  tavrin_testing::run_until_idle();
  // Drops what creation and the first paint logged, so that only the effects of the click are
  // compared.
  received().clear();
  const POINT origin = client_origin(child);
  // Injected positions are in screen coordinates. Adding the child's client origin makes the
  // expected lParam (5, 6).
  tavrin_testing::inject_click(origin.x + 5, origin.y + 6);
  tavrin_testing::run_until_idle();
  // The wParam tells which buttons are down after the event, so it is MK_LBUTTON for the press and
  // 0 for the release. Comparing the whole list also shows that the parent gets no mouse message.
  const std::vector<Received> expected = {{child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6)},
                                          {child, WM_LBUTTONUP, 0, MAKELPARAM(5, 6)}};
  EXPECT_EQ(only(WM_MOUSEFIRST, WM_MOUSELAST), expected);
}

TEST_F(WindowInput, CaptureKeepsTheMouseAnywhere) {
  const HWND left = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, "Left");
  const HWND right = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 0, 200, 150, "Right");
  tavrin_testing::run_until_idle();
  SetCapture(left);
  received().clear();
  const POINT origin = client_origin(left);
  // x 450 lies over the right window, which spans 400 to 600, yet the captured left one must get
  // the move, in its own client coordinates.
  tavrin_testing::inject_mouse_move(450, 60);
  tavrin_testing::run_until_idle();
  ASSERT_EQ(only(WM_MOUSEMOVE, WM_MOUSEMOVE).size(), 1u);
  const Received move = only(WM_MOUSEMOVE, WM_MOUSEMOVE).front();
  EXPECT_EQ(move.hwnd, left);
  // Client coordinates are signed 16-bit values. With capture the pointer can be left of or above
  // the window, so the word has to be sign-extended before use.
  EXPECT_EQ(static_cast<int16_t>(LOWORD(move.lParam)), 450 - origin.x);
  ReleaseCapture();
  received().clear();
  // One pixel further, so that the pointer really changes position. Without capture the window
  // under it gets the move again.
  tavrin_testing::inject_mouse_move(451, 60);
  tavrin_testing::run_until_idle();
  EXPECT_EQ(only(WM_MOUSEMOVE, WM_MOUSEMOVE).front().hwnd, right);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(WindowInput, DoubleClicksOnlyWhereTheClassAsks) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  tavrin_testing::run_until_idle();
  received().clear();
  const POINT origin = client_origin(top);
  tavrin_testing::inject_click(origin.x + 10, origin.y + 10);
  // One pixel away from the first click still counts as the same place, so the second press
  // arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN.
  tavrin_testing::inject_click(origin.x + 11, origin.y + 10);
  tavrin_testing::run_until_idle();
  std::vector<UINT> got;
  for (const Received& r : only(WM_LBUTTONDOWN, WM_LBUTTONDBLCLK)) got.push_back(r.message);
  EXPECT_EQ(got, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));

  // The zeroed style has no CS_DBLCLKS, so two quick clicks on the same spot must arrive as two
  // plain presses. The procedure writes to the same log as the recorder windows, which lets the
  // filter see it.
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    received().push_back({h, m, w, l});
    return DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "NoDoubles";
  RegisterClass(&wc);
  const HWND plain = CreateWindow("NoDoubles", "", WS_CHILD | WS_VISIBLE, 100, 0, 50, 50, top, 0, 0, nullptr);
  received().clear();
  const POINT p = client_origin(plain);
  tavrin_testing::inject_click(p.x + 1, p.y + 1);
  tavrin_testing::inject_click(p.x + 1, p.y + 1);
  tavrin_testing::run_until_idle();
  EXPECT_TRUE(only(WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK).empty());
  EXPECT_EQ(only(WM_LBUTTONDOWN, WM_LBUTTONDOWN).size(), 2u);
  // The window has to go first, since a class with a living window cannot be unregistered.
  DestroyWindow(plain);
  UnregisterClass("NoDoubles", 0);
}

TEST_F(WindowInput, KeysGoToTheFocusAndTranslateToCharacters) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  const HWND child = make_child(top, WS_VISIBLE, 0, 0, 50, 50);
  SetFocus(child);
  tavrin_testing::run_until_idle();
  received().clear();
  // Shift is held only around the first key: the same kind of key press gives 'A' with it and 'b'
  // without it. Shift itself adds a WM_KEYDOWN but no WM_CHAR.
  tavrin_testing::inject_key(VK_SHIFT, true);
  tavrin_testing::inject_key_press('A');
  tavrin_testing::inject_key(VK_SHIFT, false);
  tavrin_testing::inject_key_press('B');
  tavrin_testing::run_until_idle();
  std::vector<WPARAM> chars;
  for (const Received& r : only(WM_CHAR, WM_CHAR, child)) chars.push_back(r.wParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{'A', 'b'}));
  EXPECT_EQ(only(WM_KEYDOWN, WM_KEYDOWN, child).size(), 3u);  // Shift, A, B
  // The high bit is the "down" state, which must be clear again after the release.
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
}

struct ScrollLog {
  static std::vector<std::pair<WPARAM, int>>& codes() {
    static std::vector<std::pair<WPARAM, int>> c;
    return c;
  }
};

TEST_F(WindowInput, ScrollBarClicksSendEveryCode) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 0, 0, 300, 300);
  SetScrollRange(top, SB_VERT, 0, 10, TRUE);
  SetScrollPos(top, SB_VERT, 5, TRUE);
  tavrin_testing::run_until_idle();
  RECT window, client;
  GetWindowRect(top, &window);
  GetClientRect(top, &client);
  const POINT origin = client_origin(top);
  // The bar lies just right of the client area, so 8 pixels past the client's edge hits it.
  const int bar_x = origin.x + client.right + 8;
  const int bar_top = origin.y, bar_bottom = origin.y + client.bottom;
  struct Case {
    int y;
    WPARAM code;
  };
  // Five pixels from either end is on an arrow button. Twenty-five pixels is past the arrow but
  // short of the thumb, so it pages. The thumb has to stay near the middle for this, as it must
  // for the drag below.
  const Case cases[] = {
      {bar_top + 5, SB_LINEUP},
      {bar_bottom - 5, SB_LINEDOWN},
      {bar_top + 25, SB_PAGEUP},
      {bar_bottom - 25, SB_PAGEDOWN},
  };
  for (const Case& c : cases) {
    received().clear();
    tavrin_testing::inject_click(bar_x, c.y);
    tavrin_testing::run_until_idle();
    const std::vector<Received> got = only(WM_VSCROLL, WM_VSCROLL, top);
    // One message comes from the press and one from the release, which ends the scroll.
    ASSERT_EQ(got.size(), 2u) << "at y " << c.y;
    EXPECT_EQ(got[0].wParam, c.code);
    EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(SB_ENDSCROLL));
  }
  // Dragging the thumb to the bottom reports the positions on the way and the final one.
  const int thumb_y = (bar_top + bar_bottom) / 2;  // position 5 of 0..10 sits in the middle
  received().clear();
  tavrin_testing::inject_mouse_button(bar_x, thumb_y, 0, true);
  // The pointer goes 40 pixels below the bar, so the position must stop at the maximum, 10. One
  // move gives one SB_THUMBTRACK; the release adds SB_THUMBPOSITION and SB_ENDSCROLL.
  tavrin_testing::inject_mouse_move(bar_x, bar_bottom + 40);
  tavrin_testing::inject_mouse_button(bar_x, bar_bottom + 40, 0, false);
  tavrin_testing::run_until_idle();
  const std::vector<Received> drag = only(WM_VSCROLL, WM_VSCROLL, top);
  ASSERT_EQ(drag.size(), 3u);
  EXPECT_EQ(drag[0].wParam, static_cast<WPARAM>(SB_THUMBTRACK));
  // In these 16-bit messages the position travels in the low word of lParam, while wParam holds
  // only the code.
  EXPECT_EQ(LOWORD(drag[0].lParam), 10);
  EXPECT_EQ(drag[1].wParam, static_cast<WPARAM>(SB_THUMBPOSITION));
  EXPECT_EQ(LOWORD(drag[1].lParam), 10);
  EXPECT_EQ(drag[2].wParam, static_cast<WPARAM>(SB_ENDSCROLL));
}

TEST_F(WindowInput, EmptyRangeHidesTheScrollBarAndResizesTheClient) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 0, 0, 300, 300);
  RECT with_bar, without_bar;
  GetClientRect(top, &with_bar);
  received().clear();
  // A range whose ends are equal leaves nothing to scroll, so the bar is removed and the client
  // area gets its space. That change of size must be reported by exactly one WM_SIZE.
  SetScrollRange(top, SB_VERT, 0, 0, TRUE);
  GetClientRect(top, &without_bar);
  EXPECT_FALSE(GetWindowLong(top, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(without_bar.right - with_bar.right, GetSystemMetrics(SM_CXVSCROLL) - 1);
  EXPECT_EQ(only(WM_SIZE, WM_SIZE, top).size(), 1u);
  // A range with some length brings the bar back without the program setting WS_VSCROLL itself.
  SetScrollRange(top, SB_VERT, 0, 20, TRUE);
  EXPECT_TRUE(GetWindowLong(top, GWL_STYLE) & WS_VSCROLL);
  SetScrollPos(top, SB_VERT, 50, TRUE);
  EXPECT_EQ(GetScrollPos(top, SB_VERT), 20);  // kept inside the range
}

TEST_F(WindowInput, DraggingTheCaptionMovesTheWindow) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  tavrin_testing::run_until_idle();
  // The point is 10 pixels below the window's top edge, on the caption. Moving the pointer by (50,
  // 40) must shift the corner from (100, 100) to (150, 140) and leave the size alone.
  tavrin_testing::inject_mouse_button(250, 110, 0, true);
  tavrin_testing::inject_mouse_move(300, 150);
  tavrin_testing::inject_mouse_button(300, 150, 0, false);
  tavrin_testing::run_until_idle();
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.left, 150);
  EXPECT_EQ(r.top, 140);
  EXPECT_EQ(r.right - r.left, 300);
  // The drag captures the mouse while it runs. If the release did not end that, later input would
  // keep going to this window.
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(WindowInput, SizingByTheBottomRightCorner) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  tavrin_testing::run_until_idle();
  // The window ends at (400, 300), so this point is 2 pixels inside the corner, on the sizing
  // frame. A move of (30, 20) turns 300 x 200 into 330 x 220.
  tavrin_testing::inject_mouse_button(398, 298, 0, true);
  tavrin_testing::inject_mouse_move(428, 318);
  tavrin_testing::inject_mouse_button(428, 318, 0, false);
  tavrin_testing::run_until_idle();
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.right - r.left, 330);
  EXPECT_EQ(r.bottom - r.top, 220);
}

TEST_F(WindowInput, DoubleClickOnTheSystemBoxCloses) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  tavrin_testing::run_until_idle();
  // The point is 10 pixels in from the left and top edges, on the system box. Both clicks are
  // queued before the loop runs, so they count as a double click.
  tavrin_testing::inject_click(110, 110);
  tavrin_testing::inject_click(110, 110);
  tavrin_testing::run_until_idle();
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(WindowInput, ClickingAnInactiveWindowActivatesIt) {
  const HWND back = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, "Back");
  // Created last, so it takes the activation. It starts at x 300 and does not cover the other
  // window, which ends at 200.
  make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 150, "Front");
  tavrin_testing::run_until_idle();
  received().clear();
  const POINT origin = client_origin(back);
  tavrin_testing::inject_click(origin.x + 5, origin.y + 5);
  tavrin_testing::run_until_idle();
  EXPECT_EQ(GetActiveWindow(), back);
  const std::vector<UINT> got = received_messages(back);
  const auto activate = std::find(got.begin(), got.end(), WM_MOUSEACTIVATE);
  const auto down = std::find(got.begin(), got.end(), WM_LBUTTONDOWN);
  ASSERT_NE(activate, got.end());
  // The window is asked about activation before it sees the press, so both must be in the log in
  // this order.
  EXPECT_LT(activate, down);
}

TEST_F(WindowInput, TimersTickWhenDue) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  // With a window given, the timer keeps the caller's id, 9. With no callback it reports through
  // WM_TIMER, whose wParam is that id.
  ASSERT_EQ(SetTimer(top, 9, 1, nullptr), 9u);
  MSG msg;
  int ticks = 0;
  // GetMessage waits until the timer is due. It returns 0 for WM_QUIT, which would end the loop
  // early and fail the tick count below.
  while (ticks < 2 && GetMessage(&msg, 0, 0, 0)) {
    if (msg.message == WM_TIMER) {
      EXPECT_EQ(msg.hwnd, top);
      EXPECT_EQ(msg.wParam, 9u);
      ++ticks;
    }
    DispatchMessage(&msg);
  }
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(KillTimer(top, 9));
  // The first call removed the timer, so there is nothing left to kill.
  EXPECT_FALSE(KillTimer(top, 9));
}

}  // namespace
