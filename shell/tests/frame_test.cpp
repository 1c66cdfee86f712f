// The frame: its children and their layout, start-up state, menu help in the status bar and closing.
#include <cstring>

#include "GBLDATA.h"
#include "menu.h"
#include "program_fixture.h"
#include "status.h"
#include "winmenu.h"

namespace {

using FrameTest = ProgramTest;

TEST_F(FrameTest, StatusBarSitsBelowTheMDIClient) {
  RECT frame, client, bar;
  GetClientRect(hwndFrame, &frame);
  GetWindowRect(hwndMDIClient, &client);
  GetWindowRect(hwndStatusBar, &bar);
  EXPECT_TRUE(IsWindowVisible(hwndStatusBar));
  EXPECT_EQ(bar.bottom - bar.top, Status_Height);
  EXPECT_EQ(client.bottom, bar.top);
  EXPECT_EQ(client.bottom - client.top + Status_Height, frame.bottom);
  EXPECT_STREQ(status_bar_text(), "Ready");
}

}  // namespace
