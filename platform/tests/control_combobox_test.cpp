// The drop-down list combo box: opening it with the mouse and with the keyboard, choosing, cancelling.
#include "dialog_fixture.h"

namespace {

class ComboBoxControl : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    open_kitchen();
    for (const char* t : {"YUV-1:1:1", "YUV-2:1:1", "YUV-3:1:1", "YUV-4:1:1"})
      SendMessage(combo(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessage(combo(), CB_SETCURSEL, 1, 0);
    dialog_log().commands.clear();
  }
  HWND combo() { return item(kCombo); }
  LRESULT selection() { return SendMessage(combo(), CB_GETCURSEL, 0, 0); }
  int selchanges() { return static_cast<int>(std::count(dialog_log().commands.begin(), dialog_log().commands.end(), Command{kCombo, CBN_SELCHANGE})); }
  int row_height() {
    TEXTMETRIC tm{};
    const HDC hdc = GetDC(0);
    SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
    GetTextMetrics(hdc, &tm);
    ReleaseDC(0, hdc);
    return tm.tmHeight;
  }
};

TEST_F(ComboBoxControl, MouseOpensTheListAndAClickChooses) {
  RECT box;
  GetWindowRect(combo(), &box);
  tavrin_testing::inject_click(box.left + 5, (box.top + box.bottom) / 2);  // opens, and stays open on release
  const int row = row_height();
  const int y = box.bottom + 1 + 3 * row + row / 2;  // the fourth item of the open list
  tavrin_testing::inject_mouse_move(box.left + 10, y);
  tavrin_testing::inject_click(box.left + 10, y);
  pump();
  EXPECT_EQ(selection(), 3);
  EXPECT_EQ(selchanges(), 1);
  EXPECT_EQ(commands_of(kCombo).front(), (Command{kCombo, CBN_SETFOCUS}));
  char text[32];
  GetWindowText(combo(), text, sizeof text);
  EXPECT_STREQ(text, "YUV-4:1:1");
  // A click outside the open list closes it and changes nothing.
  tavrin_testing::inject_click(box.left + 5, (box.top + box.bottom) / 2);
  tavrin_testing::inject_click(box.right + 200, box.bottom + 200);
  pump();
  EXPECT_EQ(selection(), 3);
  EXPECT_EQ(selchanges(), 1);
}

TEST_F(ComboBoxControl, KeyboardOpensMovesChoosesAndCancels) {
  SetFocus(combo());
  pump();
  press_with(VK_MENU, VK_DOWN);
  press(VK_DOWN);
  press(VK_RETURN);
  pump();
  EXPECT_EQ(selection(), 2);
  EXPECT_EQ(selchanges(), 1);
  press(VK_F4);
  press(VK_UP);
  press(VK_UP);
  press(VK_ESCAPE);
  pump();
  EXPECT_EQ(selection(), 2);
  EXPECT_EQ(selchanges(), 1);
  // Closed, the arrows step through the items and each step is a change.
  press(VK_DOWN);
  press(VK_DOWN);  // already the last: no change
  pump();
  EXPECT_EQ(selection(), 3);
  EXPECT_EQ(selchanges(), 2);
}

}  // namespace

namespace {

TEST_F(ComboBoxControl, TheResourceFormsScrollBarIsTheListsNotTheBoxs) {
  const HWND box = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 4, 4, 90, 60,
                                m_dialog, static_cast<HMENU>(999), 0, nullptr);
  ASSERT_TRUE(box);
  EXPECT_FALSE(GetWindowLong(box, GWL_STYLE) & WS_VSCROLL);
  RECT window, client;
  GetWindowRect(box, &window);
  GetClientRect(box, &client);
  EXPECT_GT(client.right, (window.right - window.left) - GetSystemMetrics(SM_CXVSCROLL));
  DestroyWindow(box);
}

}  // namespace
