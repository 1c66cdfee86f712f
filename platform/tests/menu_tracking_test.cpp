// The menu loop: what it reports (WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT) and what it chooses, driven
// by keys and by the mouse. Checks in the middle of a loop run from its WM_ENTERIDLE, as a program could.
#include "mdi_fixture_support.h"
#include "user/menu_bar.h"

namespace {

// Builds a frame with menus, queues keys or clicks for it, and compares the messages it logged
// with exact expected lists. The handles and the log are prepared before each test, and the log is
// cleared last so that messages from creating the frame do not count. Injected input only waits in
// a queue; run_until_idle makes the frame act on it, so the checks come after that call. An item
// in a popup cannot be clicked until the popup exists, so the mouse tests install a frame hook
// that queues the second click when the open popup reports idle.
class MenuTracking : public MdiTest {
 protected:
  void SetUp() override {
    MdiTest::SetUp();
    make_frame();
    bar_ = GetMenu(frame_);
    file_ = GetSubMenu(bar_, 0);
    view_ = GetSubMenu(bar_, 1);
    zoom_ = GetSubMenu(view_, 0);
    received().clear();
  }
  // The frame's menu messages and commands, in order.
  std::vector<Received> menu_messages() const {
    // Commands are kept along with the menu messages so that a test can check their order, such as
    // the closing report coming before WM_COMMAND. Other messages are dropped, so expected lists
    // need not mention idle or paint traffic.
    std::vector<Received> out;
    for (const Received& r : received())
      if (r.hwnd == frame_ && (r.message == WM_INITMENU || r.message == WM_INITMENUPOPUP || r.message == WM_MENUSELECT ||
                               r.message == WM_COMMAND || r.message == WM_SYSCOMMAND))
        out.push_back(r);
    return out;
  }
  // The lParam holds the flags in its low word and the menu in its high word. For an item with
  // MF_POPUP, the tests pass the popup's handle as the item instead of a command id.
  Received select(WPARAM item, UINT flags, HMENU menu) const {
    return {frame_, WM_MENUSELECT, item, MAKELPARAM(flags, menu)};
  }
  // Flags of 0xFFFF with a null menu are the way WM_MENUSELECT says that the menu has closed.
  Received closed() const { return {frame_, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0)}; }
  POINT centre_of_bar_item(int index) const {
    const IRect r = menu_bar_item_screen_rect(frame_, index);
    return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
  }

  HMENU bar_ = 0, file_ = 0, view_ = 0, zoom_ = 0;
};

// The centre of item `index` of an open popup window.
POINT popup_item_centre(HWND popup, int index) {
  RECT r;
  GetWindowRect(popup, &r);
  const int row = GetSystemMetrics(SM_CYMENU);
  // Skips a one-pixel border and then counts full rows: with 20-pixel rows, item 2 lies 1 + 40 +
  // 10 = 51 pixels below the top. This holds only while each item above has the full SM_CYMENU
  // height.
  return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>(r.top + 1 + index * row + row / 2)};
}

TEST_F(MenuTracking, KeyboardWalkReportsEverySelectionAndTheCommand) {
  using tavrin_testing::inject_key_press;
  // Alt pressed alone enters the bar at File. The first Down opens the popup with Open already
  // selected, so the next three presses start from there.
  inject_key_press(VK_MENU);
  inject_key_press(VK_DOWN);
  for (int i = 0; i < 3; ++i) inject_key_press(VK_DOWN);  // Close, Save (grayed), Exit (past the separator)
  inject_key_press(VK_RETURN);
  tavrin_testing::run_until_idle();
  // The bar item is reported before its popup is initialised, and the first item of the popup only
  // after that, which gives a program the chance to adjust the items. The closing report comes
  // before the command, so the menu is already gone when WM_COMMAND arrives.
  const std::vector<Received> expected = {
      {frame_, WM_SYSCOMMAND, SC_KEYMENU, 0},
      {frame_, WM_INITMENU, bar_, 0},
      select(file_, MF_POPUP | MF_HILITE, bar_),
      {frame_, WM_INITMENUPOPUP, file_, MAKELPARAM(0, 0)},
      select(kCmdOpen, MF_HILITE, file_),
      select(kCmdClose, MF_HILITE, file_),
      select(kCmdSave, MF_GRAYED | MF_HILITE, file_),
      select(kCmdExit, MF_HILITE, file_),
      closed(),
      {frame_, WM_COMMAND, kCmdExit, 0},
  };
  EXPECT_EQ(menu_messages(), expected);
  // The loop must give up the mouse capture when it ends, or later mouse input would keep going to
  // the wrong window.
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(MenuTracking, MnemonicsOpenPopupsAndChooseItems) {
  press_with({VK_MENU}, 'V');  // Alt+V opens View with its first item selected
  tavrin_testing::inject_key_press('Z');
  tavrin_testing::inject_key_press('2');
  tavrin_testing::run_until_idle();
  // The system command carries the letter in lower case although 'V' was pressed. The low word of
  // WM_INITMENUPOPUP is the popup's position in its parent: 1 for View on the bar, 0 for Zoom
  // inside View. Opening Zoom selects its first item, and '2' then reports the second item before
  // choosing it.
  const std::vector<Received> expected = {
      {frame_, WM_SYSCOMMAND, SC_KEYMENU, 'v'},
      {frame_, WM_INITMENU, bar_, 0},
      select(view_, MF_POPUP | MF_HILITE, bar_),
      {frame_, WM_INITMENUPOPUP, view_, MAKELPARAM(1, 0)},
      select(zoom_, MF_POPUP | MF_HILITE, view_),
      {frame_, WM_INITMENUPOPUP, zoom_, MAKELPARAM(0, 0)},
      select(kCmdZoom1, MF_HILITE, zoom_),
      select(kCmdZoom2, MF_HILITE, zoom_),
      closed(),
      {frame_, WM_COMMAND, kCmdZoom2, 0},
  };
  EXPECT_EQ(menu_messages(), expected);
}

TEST_F(MenuTracking, AGrayedItemIsNeverChosen) {
  using tavrin_testing::inject_key_press;
  press_with({VK_MENU}, 'F');
  inject_key_press('S');         // the mnemonic of the grayed Save
  inject_key_press(VK_RETURN);   // Enter on it
  inject_key_press(VK_ESCAPE);   // back to the bar
  inject_key_press(VK_ESCAPE);   // out of the menu
  tavrin_testing::run_until_idle();
  EXPECT_TRUE(only(WM_COMMAND).empty());
  // A missing command alone would also fit a loop that is still running, so the last message must
  // be the closing report.
  EXPECT_EQ(menu_messages().back(), closed());

  // Releasing the mouse on it closes the menu without a command.
  received().clear();
  const POINT file = centre_of_bar_item(0);
  bool clicked = false;
  // WM_ENTERIDLE names the window that is waiting in its lParam; when that is not the frame, a
  // popup is open. The message can come many times, so the flag lets the click be queued only
  // once.
  set_frame_hook([&](HWND, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_ENTERIDLE && static_cast<HWND>(lParam) != frame_ && !clicked) {
      clicked = true;
      const POINT save = popup_item_centre(static_cast<HWND>(lParam), 2);
      tavrin_testing::inject_mouse_move(save.x, save.y);
      tavrin_testing::inject_click(save.x, save.y);
    }
    return false;
  });
  tavrin_testing::inject_click(file.x, file.y);
  tavrin_testing::run_until_idle();
  EXPECT_TRUE(only(WM_COMMAND).empty());
  // Calling back() on an empty vector is undefined, so this check has to stop the test first.
  ASSERT_FALSE(only(WM_MENUSELECT).empty());
  EXPECT_EQ(only(WM_MENUSELECT).back(), closed());
}

TEST_F(MenuTracking, ArrowsMoveAlongTheBarAndIntoTheSystemMenu) {
  using tavrin_testing::inject_key_press;
  // The hook claims the maximise command, so the test sees it arrive without the frame being
  // handled as maximised.
  set_frame_hook([](HWND, UINT msg, WPARAM wParam, LPARAM) { return msg == WM_SYSCOMMAND && wParam == SC_MAXIMIZE; });
  inject_key_press(VK_MENU);
  inject_key_press(VK_DOWN);   // File open
  inject_key_press(VK_RIGHT);  // View open, its first item selected
  inject_key_press(VK_LEFT);   // back to File
  inject_key_press(VK_LEFT);   // the system menu, left of File
  inject_key_press('X');       // Maximize
  tavrin_testing::run_until_idle();
  const HMENU sys = GetSystemMenu(frame_, FALSE);
  const std::vector<Received> got = menu_messages();
  // Only the last six messages are compared, starting where the system menu is reached. That menu
  // is not an item of the bar, so it is reported as both the item and the menu. The high word of 1
  // in WM_INITMENUPOPUP marks it as the system menu. A grayed first item is still selected on
  // opening.
  const std::vector<Received> tail = {
      select(sys, MF_POPUP | MF_SYSMENU | MF_HILITE, sys),
      {frame_, WM_INITMENUPOPUP, sys, MAKELPARAM(0, 1)},
      select(SC_RESTORE, MF_GRAYED | MF_SYSMENU | MF_HILITE, sys),  // Restore is grayed while normal
      select(SC_MAXIMIZE, MF_SYSMENU | MF_HILITE, sys),
      closed(),
      {frame_, WM_SYSCOMMAND, SC_MAXIMIZE, 0},
  };
  // The iterator arithmetic below would run before the start of the list if fewer than six
  // messages had come.
  ASSERT_GE(got.size(), tail.size());
  EXPECT_EQ(std::vector<Received>(got.end() - static_cast<long>(tail.size()), got.end()), tail);
  int view_opened = 0;
  // Each comparison adds 0 or 1. Right opens View once, and neither Left may open it again.
  for (const Received& r : got) view_opened += r.message == WM_INITMENUPOPUP && r.wParam == view_;
  EXPECT_EQ(view_opened, 1);
}

TEST_F(MenuTracking, ClickingOpensThePopupAndASecondClickChooses) {
  const POINT file = centre_of_bar_item(0);
  HWND seen_popup = 0;
  // The popup window is destroyed with the menu, so its visibility and owner must be checked in
  // here. Keeping its handle also serves as the run-once guard and lets the test confirm
  // afterwards that the window is gone.
  set_frame_hook([&](HWND, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_ENTERIDLE && !seen_popup && static_cast<HWND>(lParam) != frame_) {
      seen_popup = static_cast<HWND>(lParam);
      EXPECT_TRUE(IsWindowVisible(seen_popup));
      EXPECT_EQ(GetWindow(seen_popup, GW_OWNER), frame_);
      const POINT open = popup_item_centre(seen_popup, 0);
      tavrin_testing::inject_mouse_move(open.x, open.y);
      tavrin_testing::inject_click(open.x, open.y);
    }
    return false;
  });
  tavrin_testing::inject_click(file.x, file.y);
  tavrin_testing::run_until_idle();
  ASSERT_TRUE(seen_popup);
  EXPECT_FALSE(IsWindow(seen_popup)) << "popups go when the menu closes";
  const std::vector<Received> selects = only(WM_MENUSELECT);
  ASSERT_GE(selects.size(), 3u);
  // Selections made by the mouse carry MF_MOUSESELECT. The second report is already the one for
  // the pointer on Open, so a click on the bar opens the popup without selecting its first item as
  // the keyboard does.
  EXPECT_EQ(selects[0], select(file_, MF_POPUP | MF_HILITE | MF_MOUSESELECT, bar_));
  EXPECT_EQ(selects[1], select(kCmdOpen, MF_HILITE | MF_MOUSESELECT, file_));
  EXPECT_EQ(only(WM_COMMAND), (std::vector<Received>{{frame_, WM_COMMAND, kCmdOpen, 0}}));
}

TEST_F(MenuTracking, ACommandOnTheBarItselfIsChosenByClickAndByMnemonic) {
  // Item 3 has no popup, so a click on it is already a choice. The first loop is run to its end
  // before the keys are queued, so that they start a menu of their own.
  const POINT about = centre_of_bar_item(3);
  tavrin_testing::inject_click(about.x, about.y);
  tavrin_testing::run_until_idle();
  press_with({VK_MENU}, 'A');
  tavrin_testing::run_until_idle();
  EXPECT_EQ(only(WM_COMMAND), (std::vector<Received>{{frame_, WM_COMMAND, kCmdAbout, 0}, {frame_, WM_COMMAND, kCmdAbout, 0}}));
}

TEST_F(MenuTracking, AnOpenPopupIsDrawnOverTheFrame) {
  const POINT file = centre_of_bar_item(0);
  DWORD highlight = 0, gray_text_found = 0;
  set_frame_hook([&](HWND, UINT msg, WPARAM, LPARAM lParam) {
    // The sampled colour is also the guard: once it is nonzero, later idle messages skip the pixel
    // scan.
    if (msg != WM_ENTERIDLE || static_cast<HWND>(lParam) == frame_ || highlight) return false;
    highlight = tavrin_testing::screen_pixel(menu_bar_item_screen_rect(frame_, 0).left + 2, file.y + 5);
    RECT r;
    GetWindowRect(static_cast<HWND>(lParam), &r);
    const int row = GetSystemMetrics(SM_CYMENU);
    // Scans the row of item 2, Save, leaving out 16 pixels at either side. One matching pixel is
    // enough, since where the letters fall depends on the font. The colour is compared without
    // swapping bytes, which works while its red and blue are equal.
    for (int x = r.left + 16; x < r.right - 16; ++x)
      for (int y = r.top + 1 + 2 * row; y < r.top + 1 + 3 * row; ++y)
        if (tavrin_testing::screen_pixel(x, y) == (GetSysColor(COLOR_GRAYTEXT) & 0xFFFFFF)) gray_text_found = 1;
    return false;
  });
  tavrin_testing::inject_click(file.x, file.y);
  tavrin_testing::run_until_idle();
  const COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
  // A COLORREF keeps red in its low byte, while screen_pixel returns red in the high one. The swap
  // turns a COLORREF of 0x800000 into 0x000080.
  EXPECT_EQ(highlight, static_cast<DWORD>((GetRValue(h) << 16) | (GetGValue(h) << 8) | GetBValue(h)));
  EXPECT_TRUE(gray_text_found) << "the grayed Save is drawn in the gray text colour";
}

}  // namespace
