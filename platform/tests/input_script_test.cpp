// A replayed script drives the program as a user would, headless, and ends in a picture of the screen.
#include "window_recorder_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "backends/input_script.h"
#include "shellapi.h"

namespace {

// Each test writes a script into a directory of its own and replays it through a real message
// loop. The windows record what reaches them, and the tests compare that record with the steps.
class InputScriptReplay : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The process id keeps test programs that run at the same time out of each other's files.
    m_dir = std::filesystem::temp_directory_path() / ("tavrin-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(m_dir);
    WindowTest::TearDown();
  }
  // Writes the script, replays it through the classic message loop and returns what the loop ended with.
  void replay(const std::string& text) {
    // The tests look for this file name in the complaints, as in "steps.txt:3:".
    const std::filesystem::path script = m_dir / "steps.txt";
    std::ofstream(script) << text;
    // A failed assertion returns from replay only; the calling test goes on.
    ASSERT_TRUE(input_script().load(script.string()));
    MSG msg;
    // GetMessage returns 0 for WM_QUIT, which is why each script here has a quit step.
    while (GetMessage(&msg, 0, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    EXPECT_FALSE(input_script().running());
  }
  std::filesystem::path m_dir;
};

std::vector<Received> only(UINT message) {
  std::vector<Received> out;
  for (const Received& r : received())
    if (r.message == message) out.push_back(r);
  return out;
}

TEST_F(InputScriptReplay, TypesClicksAndEndsInAPicture) {
  const HWND top = make_top(WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
  tavrin_testing::run_until_idle();
  // Keys go to the window with the focus, so it is set first; the record is then cleared to leave
  // only what the script causes.
  SetFocus(top);
  received().clear();
  const std::string png = (m_dir / "end.png").string();
  testing::internal::CaptureStderr();
  replay("# a comment, then text with a German letter\n"
         "type \xC3\xA4/\n"
         "no such command\n"
         "key ctrl+z\n"
         "click 30 40\n"
         "drag 10 10 90 50\n"
         "idle\n"
         "png " + png + "\n"
         "quit\n"
         "type never typed\n");
  const std::string complaints = testing::internal::GetCapturedStderr();
  EXPECT_NE(complaints.find("steps.txt:3:"), std::string::npos) << complaints;

  // The two UTF-8 bytes arrive as the single character 0xE4, and Ctrl+Z as 'Z' - '@' = 90 - 64 =
  // 26. Nothing after quit is typed.
  const std::vector<Received> chars = {{top, WM_CHAR, 0xE4, 1}, {top, WM_CHAR, '/', 1}, {top, WM_CHAR, 'Z' - '@', 1}};
  EXPECT_EQ(only(WM_CHAR), chars);
  // The click and the drag each give one press and one release, in script order.
  const std::vector<Received> downs = only(WM_LBUTTONDOWN), ups = only(WM_LBUTTONUP);
  ASSERT_EQ(downs.size(), 2u);
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_EQ(downs[0].lParam, MAKELPARAM(30, 40));
  EXPECT_EQ(downs[1].lParam, MAKELPARAM(10, 10));
  EXPECT_EQ(ups[1].lParam, MAKELPARAM(90, 50));
  EXPECT_GE(only(WM_MOUSEMOVE).size(), 2u);  // the way of the drag
  EXPECT_GT(std::filesystem::file_size(png), 0u);
}

TEST_F(InputScriptReplay, SleepWaitsAndAMissingFileIsReported) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(input_script().load((m_dir / "absent.txt").string()));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("absent.txt"), std::string::npos);
  EXPECT_FALSE(input_script().running());

  make_top(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  // The difference is unsigned, so it stays right if the tick counter wraps in between.
  const DWORD start = GetTickCount();
  replay("sleep 30\nquit\n");
  EXPECT_GE(GetTickCount() - start, 30u);
}

// The hook is a plain function and cannot reach the fixture, so the names are kept here. They
// outlive a test, which therefore clears them first.
std::vector<std::string>& dropped_names() {
  static std::vector<std::string> names;
  return names;
}

bool take_drop(HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
  if (msg != WM_DROPFILES) return false;
  const HDROP drop = static_cast<HDROP>(wParam);
  // Index 0xFFFF asks for the number of files instead of a name.
  for (UINT i = 0; i < DragQueryFile(drop, 0xFFFF, nullptr, 0); ++i) {
    char name[64] = {};
    DragQueryFile(drop, i, name, sizeof name);
    dropped_names().push_back(name);
  }
  // The drop handle is given up here, so the names have to be copied before.
  DragFinish(drop);
  *result = 0;
  return true;
}

TEST_F(InputScriptReplay, DropGivesItsFilesWhereThePointerIs) {
  const HWND top = make_top(WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
  DragAcceptFiles(top, TRUE);
  set_recorder_hook(take_drop);
  dropped_names().clear();
  testing::internal::CaptureStderr();
  replay("move 30 40\n"
         "drop /pictures/a.tif \"/pictures/with space.jif\"\n"
         "drop\n"
         "quit\n");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("steps.txt:3:"), std::string::npos) << "a drop of nothing";
  // The quotes keep a path with a space together as one name.
  EXPECT_EQ(dropped_names(), (std::vector<std::string>{"/pictures/a.tif", "/pictures/with space.jif"}));
  ASSERT_EQ(only(WM_DROPFILES).size(), 1u);
  EXPECT_EQ(only(WM_DROPFILES)[0].hwnd, top);
}

}  // namespace
