// The list box: sorted insertion and the LB_ messages, selection by mouse and keys with their notifications.
#include "dialog_fixture.h"

namespace {

class ListBoxControl : public DialogTest {
 protected:
  HWND list() { return item(kList); }
  LRESULT send(UINT msg, WPARAM wParam, const char* text) {
    return SendMessage(list(), msg, wParam, reinterpret_cast<LPARAM>(text));
  }
  std::string text_at(int index) {
    char buffer[64] = "";
    SendMessage(list(), LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }
  int row_height() {
    TEXTMETRIC tm{};
    const HDC hdc = GetDC(0);
    SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
    GetTextMetrics(hdc, &tm);
    ReleaseDC(0, hdc);
    return tm.tmHeight;
  }
};

TEST_F(ListBoxControl, SortedListsKeepOrderAndTheMessagesAnswerClassically) {
  open_kitchen();
  EXPECT_EQ(send(LB_ADDSTRING, 0, "pear"), 0);
  EXPECT_EQ(send(LB_ADDSTRING, 0, "Apple"), 0);
  EXPECT_EQ(send(LB_ADDSTRING, 0, "banana"), 1);
  EXPECT_EQ(send(LB_INSERTSTRING, 0, "zebra"), 0);  // inserting never sorts
  EXPECT_EQ(send(LB_INSERTSTRING, 9, "x"), LB_ERR);
  const char* order[] = {"zebra", "Apple", "banana", "pear"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(text_at(i), order[i]);
  EXPECT_EQ(send(LB_GETCOUNT, 0, nullptr), 4);
  EXPECT_EQ(send(LB_GETTEXTLEN, 2, nullptr), 6);
  EXPECT_EQ(send(LB_GETTEXTLEN, 4, nullptr), LB_ERR);
  EXPECT_EQ(send(LB_FINDSTRING, static_cast<WPARAM>(-1), "BA"), 2);
  EXPECT_EQ(send(LB_FINDSTRING, 2, "p"), 3);
  EXPECT_EQ(send(LB_FINDSTRING, 3, "z"), 0);  // the search wraps round
  EXPECT_EQ(send(LB_FINDSTRING, static_cast<WPARAM>(-1), "q"), LB_ERR);
  EXPECT_EQ(send(LB_GETCURSEL, 0, nullptr), LB_ERR);
  EXPECT_EQ(send(LB_SETCURSEL, 3, nullptr), 3);
  EXPECT_EQ(send(LB_DELETESTRING, 1, nullptr), 3);
  EXPECT_EQ(send(LB_GETCURSEL, 0, nullptr), 2);  // the selection moves with its item
  EXPECT_EQ(send(LB_DELETESTRING, 2, nullptr), 2);
  EXPECT_EQ(send(LB_GETCURSEL, 0, nullptr), LB_ERR);
  send(LB_RESETCONTENT, 0, nullptr);
  EXPECT_EQ(send(LB_GETCOUNT, 0, nullptr), 0);
  EXPECT_TRUE(commands_of(kList).empty());  // none of this was the user's doing
}

TEST_F(ListBoxControl, ClicksAndKeysSelectAndNotify) {
  open_kitchen();
  for (const char* t : {"one", "two", "three", "four", "five", "six", "seven", "eight"}) send(LB_ADDSTRING, 0, t);
  const int h = row_height();
  click_client(list(), 5, h + h / 2);  // the second row: "five"
  pump();
  EXPECT_EQ(send(LB_GETCURSEL, 0, nullptr), 1);
  EXPECT_EQ(GetFocus(), list());
  click_client(list(), 5, h + h / 2);
  pump();  // the second click of a double click
  press(VK_DOWN);
  press('T');  // first item after the selection starting with T
  pump();
  EXPECT_EQ(text_at(static_cast<int>(send(LB_GETCURSEL, 0, nullptr))), "three");
  const std::vector<Command> expected = {{kList, LBN_SETFOCUS}, {kList, LBN_SELCHANGE}, {kList, LBN_DBLCLK},
                                         {kList, LBN_SELCHANGE}, {kList, LBN_SELCHANGE}};
  EXPECT_EQ(commands_of(kList), expected);
  press(VK_END);
  pump();
  EXPECT_EQ(send(LB_GETCURSEL, 0, nullptr), 7);
  EXPECT_GT(send(LB_GETTOPINDEX, 0, nullptr), 0);  // scrolled to show the last item
  int low = -1, high = -1;
  GetScrollRange(list(), SB_VERT, &low, &high);
  EXPECT_EQ(high, send(LB_GETTOPINDEX, 0, nullptr));
}

}  // namespace
