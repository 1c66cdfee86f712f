// The frame: its children and their layout, the display driver and gamma at start, menu help in the status bar,
// closing with Yes/No/Cancel, and the settings file that the end of a run writes.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "GBLDATA.h"
#include "fileopen.h"
#include "menu.h"
#include "program_fixture.h"
#include "qim30.h"
#include "qimchild.h"
#include "status.h"
#include "testing.h"
#include "testing_screen.h"
#include "winmenu.h"

namespace {

using FrameTest = ProgramTest;
using tavrin_testing::recorded_message_boxes;
using tavrin_testing::script_message_boxes;

// Saving gives exactly this many bytes, with the count of opened files at offset 12800 and the
// first name from 12801. The tests below index the bytes by those offsets, so a change of layout
// must change all three numbers.
constexpr long kSettingsSize = 13441;
// Eleven items take positions 0 to 10, so Exit is at 10. Once a file has been opened, the
// separator takes 11 and the list starts at 12.
constexpr int kFixedFileItems = 11;  // Open ... Exit, before the recently-opened list

// A file that can't be opened gives an empty vector, which the callers catch by asserting the size
// before they index into it.
std::vector<unsigned char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The buffer starts zeroed, so a position without an item reads as an empty string and the
// comparison fails cleanly.
std::string file_menu_text(int position) {
  char text[256] = {};
  GetMenuString(GetSubMenu(hMainMenu, kFileMenuPos), position, text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST_F(FrameTest, StatusBarSitsBelowTheMDIClient) {
  RECT frame, client, bar;
  GetClientRect(hwndFrame, &frame);
  GetWindowRect(hwndMDIClient, &client);
  GetWindowRect(hwndStatusBar, &bar);
  EXPECT_TRUE(IsWindowVisible(hwndStatusBar));
  EXPECT_EQ(bar.bottom - bar.top, Status_Height);
  EXPECT_EQ(client.bottom, bar.top);
  // The frame's rectangle is in client coordinates and the other two are in screen coordinates, so
  // this compares heights. With the edges checked above, it shows that the client and the bar
  // together fill the frame with no gap.
  EXPECT_EQ(client.bottom - client.top + Status_Height, frame.bottom);
  EXPECT_STREQ(status_bar_text(), "Ready");
}

TEST_F(FrameTest, DriverFollowsTheDisplayDepthAndGetsTheStartGamma) {
  struct DepthCase {
    int depth;
    const char* driver;
  };
  // Depths 1, 4 and 8 have drivers of their own. The other depths tried share one, even 2, which
  // lies between two of the special cases.
  for (const DepthCase& c : {DepthCase{1, "SHOWMONO.DLL"}, DepthCase{4, "SHOW16.DLL"}, DepthCase{8, "SHOW256.DLL"},
                             DepthCase{2, "SHOW16M.DLL"}, DepthCase{15, "SHOW16M.DLL"}, DepthCase{16, "SHOW16M.DLL"},
                             DepthCase{24, "SHOW16M.DLL"}, DepthCase{32, "SHOW16M.DLL"}})
    EXPECT_STREQ(display_driver_name(c.depth), c.driver) << c.depth;
  // The float 1.4 lies just below 1.4: the driver's three tables get 139.
  for (int16_t table = 1; table <= 3; ++table) EXPECT_EQ(GetDspmsStatus(table), 139);
}

TEST_F(FrameTest, MenuSelectionShowsHelpStrings) {
  struct SelectCase {
    WPARAM item;
    WORD flags;
    WORD menu;
    const char* shown;
  };
  const HMENU any_menu = GetSubMenu(hMainMenu, 0);
  // The order of the rows matters: the SC_CLOSE row expects the text that the popup row before it
  // has set. Flags of 0xFFFF with no menu are how Windows tells that the menu was closed.
  const SelectCase cases[] = {
      {IDM_CASCADE, 0, any_menu, "Cascade all image document windows"},
      {IDM_OPENED_FIRST + 3, 0, any_menu, "Open this image document directly"},
      {0, MF_POPUP, hMainMenu, "Select a command"},
      {SC_CLOSE, MF_SYSMENU, any_menu, "Select a command"},  // a system item leaves the text
      {0, 0xFFFF, 0, "Ready"},
  };
  for (const SelectCase& c : cases) {
    // The 16-bit layout of the message: the item in wParam, the flags in the low word of lParam
    // and the menu in its high word.
    SendMessage(hwndFrame, WM_MENUSELECT, c.item, MAKELPARAM(c.flags, c.menu));
    EXPECT_STREQ(status_bar_text(), c.shown) << c.item;
  }
}

TEST_F(FrameTest, CloseAsksModifiedDocumentsAndCancelKeepsEverything) {
  struct CloseCase {
    int answer;
    bool frame_survives;
  };
  // Cancel has to come first, because the answer No destroys the frame that both rounds use.
  for (const CloseCase& c : {CloseCase{IDCANCEL, true}, CloseCase{IDNO, false}}) {
    const HWND doc = open_picture(make_picture("a.tif", 40, 30, 24));
    ASSERT_TRUE(doc);
    // Setting the flag directly stands in for an edit; it is what makes closing ask.
    SetWindowWord(doc, kDocFlags, kDocModified);
    tavrin_testing::clear_message_boxes();
    script_message_boxes({c.answer});
    SendMessage(hwndFrame, WM_CLOSE, 0, 0);
    ASSERT_EQ(recorded_message_boxes().size(), 1u);
    EXPECT_EQ(recorded_message_boxes()[0].text, m_dir + "a.tif [1:1] has been changed.  Save file before closing?");
    EXPECT_EQ(IsWindow(hwndFrame) != 0, c.frame_survives);
    EXPECT_EQ(IsWindow(doc) != 0, c.frame_survives);
    if (c.frame_survives) {
      // With the flag cleared the document closes without a question, so the second round opens
      // a.tif afresh and sees one box of its own.
      SetWindowWord(doc, kDocFlags, 0);
      SendMessage(doc, WM_CLOSE, 0, 0);
    }
  }
}

TEST_F(FrameTest, ExitCancelledKeepsRunningAndShowsReady) {
  const HWND doc = open_picture(make_picture("a.tif", 40, 30, 24));
  SetWindowWord(doc, kDocFlags, kDocModified);
  script_message_boxes({IDCANCEL});
  SendMessage(hwndFrame, WM_COMMAND, IDM_EXIT, 0);
  EXPECT_TRUE(IsWindow(hwndFrame));
  EXPECT_STREQ(status_bar_text(), "Ready");
  script_message_boxes({IDCANCEL});
  // A zero answer to WM_QUERYENDSESSION refuses the end of the session, so Cancel has to reach
  // Windows as 0.
  EXPECT_EQ(SendMessage(hwndFrame, WM_QUERYENDSESSION, 0, 0), 0) << "the session may not end either";
  script_message_boxes({IDYES});
  EXPECT_NE(SendMessage(hwndFrame, WM_QUERYENDSESSION, 0, 0), 0);
}

TEST_F(FrameTest, SettingsFileHoldsTheListAfterARun) {
  const std::string a = make_picture("a.tif", 20, 10, 24);
  EXPECT_EQ(file_menu_text(kFixedFileItems - 1), "&Exit");
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(hMainMenu, kFileMenuPos)), kFixedFileItems) << "no list, no separator";
  open_picture(a);
  // Position 12: the separator has come in at 11 together with the first entry.
  EXPECT_EQ(file_menu_text(kFixedFileItems + 1), "1. " + a);
  // Destroying the frame is what writes the settings, so it must come before the file is read.
  DestroyWindow(hwndFrame);

  const std::vector<unsigned char> bytes = read_file(m_dir + "TAVRIN.INI");
  ASSERT_EQ(static_cast<long>(bytes.size()), kSettingsSize);
  EXPECT_EQ(bytes[12800], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[12801]), a.c_str());
}

TEST_F(FrameTest, AnOutOfRangeCountGivesAnEmptyListRewrittenAsZero) {
  // Ends the fixture's own run first, so that its settings are written before the file made here
  // replaces them.
  DestroyWindow(hwndFrame);
  {
    // The filler lets the last check tell bytes that kept their value from bytes that were written
    // anew.
    std::vector<char> bytes(kSettingsSize, 'x');
    // One more than the five entries the list can hold, the smallest count that is too large.
    bytes[12800] = 6;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the next start reads it.
    std::ofstream(m_dir + "TAVRIN.INI", std::ios::binary).write(bytes.data(), kSettingsSize);
  }
  ASSERT_NE(InitializeInstance(nullptr, SW_SHOWNORMAL), 0);
  EXPECT_EQ(NumOpenedFile, 0);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(hMainMenu, kFileMenuPos)), kFixedFileItems);
  DestroyWindow(hwndFrame);
  const std::vector<unsigned char> bytes = read_file(m_dir + "TAVRIN.INI");
  ASSERT_EQ(static_cast<long>(bytes.size()), kSettingsSize);
  EXPECT_EQ(bytes[12800], 0);
  EXPECT_EQ(bytes[0], 'x') << "the level tables are never written";
}

TEST_F(FrameTest, TheListKeepsTheLastFiveOpenedOnce) {
  std::vector<std::string> paths;
  // Six files for five places: p0, the oldest, has to drop out.
  for (int i = 0; i < 6; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%d.tif", i);
    paths.push_back(make_picture(name, 8, 8, 24));
    open_picture(paths.back());
  }
  // Opening an entry again that is not at the head changes neither the list nor the menu.
  for (HWND h = GetWindow(hwndMDIClient, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (!GetWindow(h, GW_OWNER) && title_of(h) == paths[2] + " [1:1]") {
      // The document must be closed first, since opening a file that is still shown would just
      // bring its window to the top.
      SendMessage(h, WM_CLOSE, 0, 0);
      // The window is gone now, so the walk can't go on from its handle.
      break;
    }
  open_picture(paths[2]);
  EXPECT_EQ(NumOpenedFile, 5);
  const int first_entry = kFixedFileItems + 1;  // after the separator
  // The newest comes first: entry 0 is p5 and entry 4 is p1. p2 stays at entry 3 although it was
  // opened last.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(std::string(stOpened[i].Filename), paths[5 - i]);
    char expected[300];
    std::snprintf(expected, sizeof expected, "%d. %s", i + 1, paths[5 - i].c_str());
    EXPECT_EQ(file_menu_text(first_entry + i), expected);
  }
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(hMainMenu, kFileMenuPos)), first_entry + 5);
}

TEST_F(FrameTest, FilesOfTheStartOpenInOrderAndAFailureLeavesTheRest) {
  const std::string a = make_picture("a.tif", 20, 10, 24), b = make_picture("b.tif", 20, 10, 24);
  set_start_files({a, m_dir + "missing.tif", b});
  open_start_files();
  idle();
  EXPECT_EQ(recorded_message_boxes().size(), 1u) << "the reader's one message for the missing file";
  // GW_CHILD gives the topmost child, here the document opened last, so b was opened after the
  // failure.
  EXPECT_EQ(title_of(GetWindow(hwndMDIClient, GW_CHILD)), b + " [1:1]");
  // Two out of three: a file that fails to open doesn't enter the list.
  EXPECT_EQ(NumOpenedFile, 2);
  EXPECT_STREQ(status_bar_text(), "Ready");
  // A file shown already comes to the top and is not read again.
  open_named_file(a.c_str());
  EXPECT_EQ(title_of(GetWindow(hwndMDIClient, GW_CHILD)), a + " [1:1]");
  int documents = 0;
  // Owned windows are skipped, because the title of a minimized MDI child is a window of its own
  // beside the documents.
  for (HWND h = GetWindow(hwndMDIClient, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) documents += !GetWindow(h, GW_OWNER);
  EXPECT_EQ(documents, 2);
}

TEST_F(FrameTest, DroppedFilesOpenAsOpenWouldUnlessTheProgressiveViewWaits) {
  const std::string a = make_picture("a.tif", 20, 10, 24), b = make_picture("b.tif", 20, 10, 24);
  RECT client;
  GetWindowRect(hwndMDIClient, &client);
  const int x = client.left + 300, y = client.top + 200;  // on the MDI client, which passes the drop to the frame
  tavrin_testing::inject_drop(x, y, {a, m_dir + "missing.tif", b});
  idle();
  EXPECT_EQ(recorded_message_boxes().size(), 1u) << "the missing file is told";
  EXPECT_EQ(title_of(GetWindow(hwndMDIClient, GW_CHILD)), b + " [1:1]");
  EXPECT_EQ(NumOpenedFile, 2);
  EXPECT_EQ(GetActiveWindow(), hwndFrame);
  EXPECT_STREQ(status_bar_text(), "Ready");

  // A nonzero hwndTmp marks a progressive view as waiting; the top document's handle serves for
  // that here.
  hwndTmp = GetWindow(hwndMDIClient, GW_CHILD);
  // The picture does exist, so an unchanged count can't come from a failed read.
  tavrin_testing::inject_drop(x, y, {make_picture("c.tif", 20, 10, 24)});
  idle();
  // Reset before the check, so that the rest of the test and the teardown don't run with a view
  // marked as waiting.
  hwndTmp = 0;
  EXPECT_EQ(NumOpenedFile, 2) << "like Open, grayed while the progressive view waits";
}

}  // namespace
