// Files dropped on windows: who gets WM_DROPFILES, what the list says, and that no list outlives its message.
#include "window_recorder_support.h"

#include <cstring>
#include <string>
#include <vector>

#include "shellapi.h"
#include "testing.h"
#include "user/drag_drop.h"

namespace {

// Injects file drops at screen points and checks which window receives WM_DROPFILES and what its
// list holds. The recorder hook read_drop takes the message, copies the list into a Drop, frees it
// and appends the copy to the log that the tests compare. The fixture measures global memory
// before and after each test, so a list that is neither freed by its reader nor released with its
// window fails the test even when all else matches.
struct Drop {
  HWND hwnd;
  std::vector<std::string> files;
  POINT point;
  BOOL in_client;
};

// The log lives as long as the process, so SetUp has to empty it for each test.
std::vector<Drop>& drops() {
  static std::vector<Drop> log;
  return log;
}

// Reads each list as a program does and frees it.
bool read_drop(HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
  if (msg != WM_DROPFILES) return false;
  const HDROP drop = static_cast<HDROP>(wParam);
  Drop d{hwnd, {}, {}, FALSE};
  // The index 0xFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // With no buffer the call returns the length without the NUL, 10 for "/a/one.tif". The copy
    // below then passes 11, and the NUL falls on the string's own terminator.
    std::string name(DragQueryFile(drop, i, nullptr, 0), '\0');
    DragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
    d.files.push_back(name);
  }
  d.in_client = DragQueryPoint(drop, &d.point);
  // Frees the list, so the names and the point must have been read by now.
  DragFinish(drop);
  drops().push_back(d);
  *result = 0;
  return true;
}

class DragDrop : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    set_recorder_hook(read_drop);
    drops().clear();
    // Taken after the base class has set up and compared before it tears down, so its own
    // allocations do not count.
    m_memory = tavrin_testing::global_bytes_in_use();
  }
  void TearDown() override {
    EXPECT_EQ(tavrin_testing::global_bytes_in_use(), m_memory) << "every list was freed";
    WindowTest::TearDown();
  }
  DWORD m_memory = 0;
};

TEST_F(DragDrop, TheNearestParentThatAcceptsFilesGetsThem) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  const HWND child = make_child(top, WS_VISIBLE, 20, 30, 60, 40);
  DragAcceptFiles(top, TRUE);
  EXPECT_TRUE(GetWindowLong(top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  tavrin_testing::run_until_idle();
  const POINT origin = client_origin(top);
  // This point lies inside the child, which spans 20 to 80 across and 30 to 70 down, yet the
  // expected 25,35 is in the parent's client coordinates.
  tavrin_testing::inject_drop(origin.x + 25, origin.y + 35, {"/a/one.tif", "/b/two words.jif"});
  tavrin_testing::inject_drop(origin.x + 10, origin.y - 5, {"/c/caption.bmp"});  // on the caption
  tavrin_testing::run_until_idle();
  ASSERT_EQ(drops().size(), 2u);
  EXPECT_EQ(drops()[0].hwnd, top) << "the child " << child << " accepts none";
  EXPECT_EQ(drops()[0].files, (std::vector<std::string>{"/a/one.tif", "/b/two words.jif"}));
  EXPECT_EQ(drops()[0].point.x, 25);
  EXPECT_EQ(drops()[0].point.y, 35);
  EXPECT_TRUE(drops()[0].in_client);
  EXPECT_EQ(drops()[1].files, std::vector<std::string>{"/c/caption.bmp"});
  EXPECT_EQ(drops()[1].point.y, -5);
  EXPECT_FALSE(drops()[1].in_client);
}

TEST_F(DragDrop, NoWindowThatAcceptsADisabledOneOrAGoneOneTakesNothing) {
  const HWND top = make_top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  tavrin_testing::run_until_idle();
  const POINT origin = client_origin(top);
  tavrin_testing::inject_drop(origin.x + 5, origin.y + 5, {"/refused/not-accepting.tif"});
  tavrin_testing::run_until_idle();
  DragAcceptFiles(top, TRUE);
  DragAcceptFiles(top, FALSE);
  tavrin_testing::inject_drop(origin.x + 5, origin.y + 5, {"/refused/no-longer.tif"});
  tavrin_testing::run_until_idle();
  DragAcceptFiles(top, TRUE);
  EnableWindow(top, FALSE);
  tavrin_testing::inject_drop(origin.x + 5, origin.y + 5, {"/refused/disabled.tif"});
  tavrin_testing::run_until_idle();
  // Enabled again, and still accepting, so that the next drop is delivered and the empty log above
  // is down to the three refusals.
  EnableWindow(top, TRUE);
  EXPECT_TRUE(drops().empty());

  // A list converted for a window that goes before reading it goes with the window.
  tavrin_testing::inject_drop(origin.x + 5, origin.y + 5, {"/never/read.tif"});
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) << "a key filter leaves the drop";
  // PM_NOREMOVE leaves the message and its list pending, so DestroyWindow has to release both.
  // TearDown notices if the list stays behind.
  EXPECT_TRUE(PeekMessage(&msg, top, WM_DROPFILES, WM_DROPFILES, PM_NOREMOVE));
  DestroyWindow(top);
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
}

TEST_F(DragDrop, QueriesCountMeasureAndCutNames) {
  const HDROP drop = make_drop_list({"/x/first.tif", "/y/second.gif"}, POINT{7, 8}, false);
  ASSERT_NE(drop, 0);
  // A buffer of 6 receives five characters and a NUL, and the result is the 5 copied, not the full
  // length of 13.
  struct QueryCase {
    UINT file;
    bool buffer;
    UINT size;
    UINT result;
    const char* text;
  };
  const QueryCase cases[] = {
      {0xFFFF, false, 0, 2, ""},
      {static_cast<UINT>(-1), false, 0, 2, ""},
      {1, false, 0, 13, ""},              // the length without the NUL
      {0, true, 64, 12, "/x/first.tif"},
      {1, true, 6, 5, "/y/se"},           // cut to size - 1
      {1, true, 0, 0, ""},
      {2, true, 64, 0, ""},               // no such file
  };
  for (const QueryCase& c : cases) {
    // Cleared for every case, so that a query that writes nothing compares equal to the empty
    // text.
    char buffer[64] = {};
    EXPECT_EQ(DragQueryFile(drop, c.file, c.buffer ? buffer : nullptr, c.size), c.result) << c.file << " " << c.size;
    EXPECT_STREQ(buffer, c.text) << c.file << " " << c.size;
  }
  POINT point{};
  EXPECT_TRUE(DragQueryPoint(drop, &point));
  EXPECT_EQ(point.x, 7);
  EXPECT_EQ(point.y, 8);
  DragFinish(drop);

  // A handle that is no drop list, or a list with a name cut short, yields nothing past its end.
  EXPECT_EQ(DragQueryFile(0, 0xFFFF, nullptr, 0), 0u);
  const HGLOBAL bogus = GlobalAlloc(GMEM_MOVEABLE, 16);
  char* bytes = static_cast<char*>(GlobalLock(bogus));
  // The first word says where the names begin, and this value points far past the 16 bytes
  // allocated.
  const WORD offset = 0x7FFF;
  std::memcpy(bytes, &offset, sizeof offset);
  GlobalUnlock(bogus);
  EXPECT_EQ(DragQueryFile(bogus, 0xFFFF, nullptr, 0), 0u);
  bytes = static_cast<char*>(GlobalLock(bogus));
  const WORD header = 12;
  std::memcpy(bytes, &header, sizeof header);
  // Now the offset is within the block, but the four bytes from 12 to 15 hold no NUL, so the name
  // never ends and the count must be 0.
  std::memset(bytes + 12, 'z', 4);
  GlobalUnlock(bogus);
  EXPECT_EQ(DragQueryFile(bogus, 0xFFFF, nullptr, 0), 0u);
  GlobalFree(bogus);
}

}  // namespace
