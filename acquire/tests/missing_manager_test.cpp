// An installation without the source manager: F4 and Select Source say that the manager is missing, once each
// time, and nothing else happens. The program looks for the manager beside itself, so the test runs itself again
// from a folder that holds everything of the build but the manager.
#include <cstdlib>
#include <string>

#include "GBLDATA.h"
#include "acquire_fixture.h"
#include "dc_state.h"
#include "menu.h"
#include "program_folder.h"
#include "testing.h"
#include "testing_dialogs.h"
#include "testing_screen.h"

namespace {

using tavrin_testing::recorded_message_boxes;

constexpr char kWithoutManager[] = "TAVRIN_TEST_WITHOUT_MANAGER";
constexpr char kNoManager[] =
    "Sorry, could not find the TWAIN Source Manager (TWAIN.DLL).  Please copy the TWAIN Source Manager from your "
    "Program Disk to your Windows directory.";

std::string current_test_name() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(test->test_suite_name()) + "." + test->name();
}

class MissingManagerTest : public AcquireTest {
 protected:
  // Runs the current test again from a program folder without the manager; its checks are made there.
  void run_without_manager() {
    const std::string copy = make_program_folder(m_config + "/program", this_program_name(), Manager::Missing);
    const CommandRun run =
        run_command(std::string(kWithoutManager) + "=1 '" + copy + "' --gtest_filter=" + current_test_name());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
  }

  // One command, and what it must leave: the one message under the manager's caption, no dialog, no document,
  // no manager loaded, and the commands still there to try again.
  void expect_only_the_missing_manager_said(UINT command) {
    bool dialog_shown = false;
    tavrin_testing::on_next_dialog([&](HWND) { dialog_shown = true; });
    tavrin_testing::clear_message_boxes();
    SendMessage(hwndFrame, WM_COMMAND, command, 0);
    pump();
    tavrin_testing::clear_dialog_hooks();
    ASSERT_EQ(recorded_message_boxes().size(), 1u) << command;
    EXPECT_EQ(recorded_message_boxes()[0].caption, "TWAIN Error");
    EXPECT_EQ(recorded_message_boxes()[0].text, kNoManager);
    EXPECT_FALSE(dialog_shown) << command;
    EXPECT_EQ(source_dialog("Virtual Source"), 0);
    EXPECT_TRUE(documents().empty());
    EXPECT_EQ(DCDSMOpen, 0);
    EXPECT_EQ(hDSMDLL, 0);
    EXPECT_EQ(lpDSM_Entry, nullptr);
    EXPECT_TRUE(menu_enabled(IDM_ACQUIRE));
    EXPECT_TRUE(menu_enabled(IDM_SELECTSOURCE));
  }
};

TEST_F(MissingManagerTest, F4AndSelectSourceSayOnlyThatTheManagerIsMissing) {
  if (!std::getenv(kWithoutManager)) {
    run_without_manager();
    return;
  }
  ASSERT_LT(LoadLibrary("TWAIN.DLL"), 32) << "a manager was found";
  for (UINT command : {IDM_ACQUIRE, IDM_SELECTSOURCE, IDM_ACQUIRE}) expect_only_the_missing_manager_said(command);
}

}  // namespace
