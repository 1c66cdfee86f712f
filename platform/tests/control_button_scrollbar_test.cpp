// Buttons and the scroll bar control: clicks that count only when released inside, Space, automatic check
// boxes, and every SB_ code a scroll bar control sends with its own handle.
#include "dialog_fixture.h"

namespace {

using ButtonControl = DialogTest;
using ScrollBarControl = DialogTest;

// The press is made inside both times; only the place of the release differs between the cancelled
// click and the one that counts.
TEST_F(ButtonControl, ClickCountsOnlyWhenReleasedInside) {
  open_kitchen();
  RECT r;
  GetClientRect(item(kApply), &r);
  const POINT inside = client_point(item(kApply), r.right / 2, r.bottom / 2);
  tavrin_testing::inject_mouse_button(inside.x, inside.y, 0, true);
  tavrin_testing::inject_mouse_move(inside.x + 200, inside.y);
  tavrin_testing::inject_mouse_button(inside.x + 200, inside.y, 0, false);
  pump();
  EXPECT_TRUE(commands_of(kApply).empty());
  // The cancelled press has still moved the focus, which the Space below relies on.
  EXPECT_EQ(GetFocus(), item(kApply));
  tavrin_testing::inject_mouse_move(inside.x + 1, inside.y + 1);
  tavrin_testing::inject_click(inside.x + 1, inside.y + 1);
  press(VK_SPACE);
  pump();
  // One command comes from the click and one from Space; the cancelled press added none.
  EXPECT_EQ(commands_of(kApply), (std::vector<Command>{{kApply, BN_CLICKED}, {kApply, BN_CLICKED}}));
}

TEST_F(ButtonControl, AutomaticCheckBoxesAndRadioButtonsMarkThemselves) {
  open_kitchen();
  click_client(item(kCheck), 3, 3);
  pump();
  EXPECT_EQ(IsDlgButtonChecked(m_dialog, kCheck), 1u);
  // The click gave the check box the focus, so Space reaches it and toggles it back.
  press(VK_SPACE);
  pump();
  EXPECT_EQ(IsDlgButtonChecked(m_dialog, kCheck), 0u);
  // Red is marked first, so that the click on blue has to clear it as well as mark blue.
  CheckDlgButton(m_dialog, kRed, 1);
  click_client(item(kBlue), 3, 3);
  pump();
  EXPECT_EQ(IsDlgButtonChecked(m_dialog, kRed), 0u);
  EXPECT_EQ(IsDlgButtonChecked(m_dialog, kBlue), 1u);
  EXPECT_EQ(SendMessage(item(kBlue), BM_GETSTATE, 0, 0) & 8, 8);  // it has the focus
}

TEST_F(ScrollBarControl, ArrowsPagesThumbAndKeysSendTheirCodes) {
  open_kitchen();
  const HWND bar = item(kScroll);
  SetScrollRange(bar, SB_CTL, 1, 100, FALSE);
  SetScrollPos(bar, SB_CTL, 50, TRUE);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
  RECT r;
  GetClientRect(bar, &r);
  const int mid = r.bottom / 2;
  click_client(bar, 2, mid);              // left arrow
  click_client(bar, r.right - 2, mid);    // right arrow
  // This point must lie between the left arrow and the thumb, so the offset of 30 depends on the
  // bar's width in the dialog.
  click_client(bar, r.right / 2 - 30, mid);  // the page left of the thumb
  pump();
  // Position 50 in the range 1 to 100 puts the thumb near the middle. It is still there after the
  // three clicks, because the control reports them without moving itself.
  const POINT thumb = client_point(bar, r.right / 2, mid);
  tavrin_testing::inject_mouse_button(thumb.x, thumb.y, 0, true);
  // The drag goes far past the right end, so the reported position is held at the range's maximum,
  // 100.
  tavrin_testing::inject_mouse_move(thumb.x + 400, thumb.y);
  tavrin_testing::inject_mouse_button(thumb.x + 400, thumb.y, 0, false);
  pump();
  SetFocus(bar);
  for (int key : {VK_HOME, VK_END, VK_PRIOR, VK_RIGHT}) press(key);
  pump();
  // Each pair is a code and its position, which is 0 except for the thumb codes. Every action
  // closes with SB_ENDSCROLL: three clicks and four keys give two entries each and the drag gives
  // three, 17 in all.
  const std::vector<std::pair<int, int>> expected = {
      {SB_LINEUP, 0},        {SB_ENDSCROLL, 0},  {SB_LINEDOWN, 0},  {SB_ENDSCROLL, 0},      {SB_PAGEUP, 0},
      {SB_ENDSCROLL, 0},     {SB_THUMBTRACK, 100}, {SB_THUMBPOSITION, 100}, {SB_ENDSCROLL, 0}, {SB_TOP, 0},
      {SB_ENDSCROLL, 0},     {SB_BOTTOM, 0},     {SB_ENDSCROLL, 0}, {SB_PAGEUP, 0},         {SB_ENDSCROLL, 0},
      {SB_LINEDOWN, 0},      {SB_ENDSCROLL, 0}};
  EXPECT_EQ(dialog_log().scrolls, expected);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);  // the control leaves its position to the parent
}

}  // namespace
