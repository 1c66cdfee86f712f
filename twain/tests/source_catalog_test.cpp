// Finding sources, the user's default source and the Select Source dialog.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "testing_dialogs.h"
#include "testing_screen.h"
#include "twain_fixture.h"

namespace {

// Checks how the manager lists sources, which one it takes as the default and how the Select
// Source dialog changes that. The default lives in a text file under the test's own settings
// folder, which the tests write through choose_default(), remove, or read back to see what the
// manager stored. Dialog tests register a handler before the call that opens the dialog, since
// that call returns only when the dialog is closed.
std::vector<std::string> listed_sources(ProgramDriver& program) {
  std::vector<std::string> names;
  TW_IDENTITY identity{};
  // MSG_GETFIRST restarts the listing and MSG_GETNEXT carries on from it; any code but success
  // ends the loop, so a refusal gives an empty list.
  for (TW_UINT16 rc = program.to_manager(DAT_IDENTITY, MSG_GETFIRST, &identity); rc == TWRC_SUCCESS;
       rc = program.to_manager(DAT_IDENTITY, MSG_GETNEXT, &identity)) {
    names.emplace_back(identity.ProductName);
  }
  return names;
}

// Returns the first line only, and an empty string when the file is missing.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

TEST_F(TwainTest, ListsTheSourcesBesideTheManager) {
  ASSERT_EQ(program->open_manager(), TWRC_SUCCESS);
  const std::vector<std::string> names = listed_sources(*program);
  EXPECT_NE(std::find(names.begin(), names.end(), "Virtual Source"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Virtual VORTA Source"), names.end());
  TW_IDENTITY after{};
  // The listing has already run to its end, and asking once more must still say so.
  EXPECT_EQ(program->to_manager(DAT_IDENTITY, MSG_GETNEXT, &after), TWRC_ENDOFLIST);
}

// A folder with no source, or only files that are not sources: nothing to list, open or choose.
TEST_F(TwainTest, AFolderWithoutSourcesOffersNone) {
  const std::string folder = config + "/sources";
  std::system(("mkdir -p '" + folder + "'").c_str());
  std::ofstream(folder + "/libnotalibrary.so") << "not a shared library";
  std::ofstream(folder + "/readme.txt") << "hello";
  // Set before the manager is opened, so that it finds this folder in place of the real sources.
  ScopedEnv sources("TAVRIN_TWAIN_SOURCES", folder.c_str());
  ASSERT_EQ(program->open_manager(), TWRC_SUCCESS);
  EXPECT_TRUE(listed_sources(*program).empty());
  TW_IDENTITY identity{};
  EXPECT_EQ(program->to_manager(DAT_IDENTITY, MSG_GETDEFAULT, &identity), TWRC_FAILURE);
  // The condition is checked after each failure, since every request has to report the missing
  // source itself.
  EXPECT_EQ(program->condition(), TWCC_NODS);
  EXPECT_EQ(program->open_default_source(), TWRC_FAILURE);
  EXPECT_EQ(program->condition(), TWCC_NODS);
  EXPECT_EQ(program->to_manager(DAT_IDENTITY, MSG_USERSELECT, &identity), TWRC_FAILURE);
  EXPECT_EQ(program->condition(), TWCC_NODS);
}

TEST_F(TwainTest, OpeningWithoutANameOpensTheUsersDefault) {
  struct Case {
    const char* stored;  // nullptr: no default chosen yet
    const char* opened;
  };
  ASSERT_EQ(program->open_manager(), TWRC_SUCCESS);
  const Case cases[] = {
      {"Virtual VORTA Source", "Virtual VORTA Source"},
      {"SANE Scanner", "SANE Scanner"},
      {"A Source Since Removed", "Virtual Source"},
      {nullptr, "Virtual Source"},  // before any choice: the source that needs no hardware
  };
  for (const Case& c : cases) {
    // Each case starts with no stored choice, so the one with nullptr doesn't inherit the name
    // before it. The manager stays open throughout, so a changed file has to be noticed without
    // reopening it.
    std::remove((config + "/tavrin/twain-source").c_str());
    if (c.stored) choose_default(c.stored);
    TW_IDENTITY identity{};
    ASSERT_EQ(program->to_manager(DAT_IDENTITY, MSG_GETDEFAULT, &identity), TWRC_SUCCESS);
    EXPECT_STREQ(identity.ProductName, c.opened);
    ASSERT_EQ(program->open_default_source(), TWRC_SUCCESS);
    EXPECT_STREQ(program->source.ProductName, c.opened);
    EXPECT_NE(+program->source.Id, 0u);  // + copies the packed field
    // Only one source can be open at a time, so this one is closed before the next case. The flag
    // is cleared by hand because the triplet bypasses terminate().
    ASSERT_EQ(program->to_manager(DAT_IDENTITY, MSG_CLOSEDS, &program->source), TWRC_SUCCESS);
    program->source_open = false;
  }
}

// What the program's Select Source command does: GETDEFAULT, then USERSELECT with it. The choice sticks.
TEST_F(TwainTest, SelectSourceDialogChoiceBecomesTheDefault) {
  choose_default("Virtual Source");
  ASSERT_EQ(program->open_manager(), TWRC_SUCCESS);
  const std::vector<std::string> names = listed_sources(*program);
  // The position in the manager's listing is used as the index in the list box, so both must have
  // the same order.
  const int vorta = static_cast<int>(std::find(names.begin(), names.end(), "Virtual VORTA Source") - names.begin());
  int shown_first = -1;
  tavrin_testing::on_next_dialog([&](HWND dialog) {
    char caption[64];
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Select Source");
    const HWND list = GetDlgItem(dialog, 101);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(names.size()));
    // Read before the selection is changed, to learn which source the dialog offered at first.
    shown_first = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(vorta), 0);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
  });
  TW_IDENTITY identity{};
  // Fills the record with the current default, which the dialog is then expected to show as
  // selected.
  program->to_manager(DAT_IDENTITY, MSG_GETDEFAULT, &identity);
  ASSERT_EQ(program->to_manager(DAT_IDENTITY, MSG_USERSELECT, &identity), TWRC_SUCCESS);
  EXPECT_EQ(names[static_cast<size_t>(shown_first)], "Virtual Source");
  EXPECT_STREQ(identity.ProductName, "Virtual VORTA Source");
  // The stored line is the word "source", a space and the product name, which may itself contain
  // spaces.
  EXPECT_EQ(read_file(config + "/tavrin/twain-source"), "source Virtual VORTA Source");
  ASSERT_EQ(program->open_default_source(), TWRC_SUCCESS);
  EXPECT_STREQ(program->source.ProductName, "Virtual VORTA Source");
}

TEST_F(TwainTest, CancellingSelectSourceKeepsTheDefault) {
  choose_default("Virtual Source");
  ASSERT_EQ(program->open_manager(), TWRC_SUCCESS);
  // A real key press goes through the dialog's own keyboard handling, where a WM_COMMAND would
  // skip it.
  tavrin_testing::on_next_dialog([](HWND dialog) { tavrin_testing::inject_key_press(VK_ESCAPE); (void)dialog; });
  TW_IDENTITY identity{};
  EXPECT_EQ(program->to_manager(DAT_IDENTITY, MSG_USERSELECT, &identity), TWRC_CANCEL);
  // The file must still name the source chosen before the dialog was opened.
  EXPECT_EQ(read_file(config + "/tavrin/twain-source"), "source Virtual Source");
}

}  // namespace
