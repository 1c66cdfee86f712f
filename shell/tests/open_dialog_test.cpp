// The Open Image File dialog driven as a user would: browsing by patterns and directories, a missing file, the
// format remembered between openings, and names typed the Linux way.
#include <cstdlib>

#include "file_dialog_fixture.h"
#include "file_dialog_templates.h"
#include "file_formats.h"
#include "open.h"
#include "testing_dialogs.h"

namespace {

using namespace dialog_user;

bool contains(const std::vector<std::string>& all, const std::string& one) {
  for (const std::string& entry : all) {
    if (entry == one) return true;
  }
  return false;
}

class OpenDialogTest : public FileDialogTest {
 protected:
  int open(std::function<void(HWND)> user) {
    tavrin_testing::on_next_dialog(std::move(user));
    m_request.filename = m_path;
    m_path[0] = '\0';
    return Dlg_Open_File(0, &m_request);
  }
  tagOPENSTRUCT m_request{};
  char m_path[kFilePathSize] = {};
};

TEST_F(OpenDialogTest, BrowsesByTypedPatternsAndDirectoryDoubleClicks) {
  for (const char* name : {"a.gif", "C.GIF", ".hidden.gif", "b.tif", "sub/d.tga", "sub/e.tif"}) {
    if (std::string(name) == "sub/d.tga") make_directory("sub");
    write_file(name, {0});
  }
  const int result = open([&](HWND dialog) {
    settle(dialog);
    char caption[64];
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Open Image File");
    EXPECT_EQ(SendDlgItemMessage(dialog, kIdFormatList, CB_GETCOUNT, 0, 0), kFormatCount);
    EXPECT_EQ(text_of(dialog, kIdFileName), "*.tif");
    EXPECT_EQ(entries(dialog, kIdFileList), std::vector<std::string>{"b.tif"});
    EXPECT_TRUE(contains(entries(dialog, kIdDirectoryList), "[sub]"));
    EXPECT_TRUE(contains(entries(dialog, kIdDirectoryList), "[/]"));
    EXPECT_EQ(text_of(dialog, kIdDirectoryText), m_dir);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kIdInfo)));

    // A pattern and Open: the files of the pattern, whatever their case; hidden files stay out.
    clear_field(dialog, kIdFileName);
    type("*.gif");
    press(VK_RETURN);
    settle(dialog);
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_EQ(text_of(dialog, kIdFileName), "*.gif");
    const std::vector<std::string> gifs = entries(dialog, kIdFileList);
    EXPECT_EQ(gifs.size(), 2u);
    EXPECT_TRUE(contains(gifs, "a.gif") && contains(gifs, "C.GIF"));

    // A pattern that starts with a dot lists the hidden files.
    clear_field(dialog, kIdFileName);
    type(".*");
    press(VK_RETURN);
    settle(dialog);
    EXPECT_EQ(entries(dialog, kIdFileList), std::vector<std::string>{".hidden.gif"});

    // A directory in front of the pattern moves there; the pattern is left in lower case.
    clear_field(dialog, kIdFileName);
    type("sub/*.TGA");
    press(VK_RETURN);
    settle(dialog);
    EXPECT_EQ(text_of(dialog, kIdDirectoryText), m_dir + "/sub");
    EXPECT_EQ(text_of(dialog, kIdFileName), "*.tga");
    EXPECT_EQ(entries(dialog, kIdFileList), std::vector<std::string>{"d.tga"});

    // Double clicks on directories move up and down and keep the pattern.
    double_click_entry(dialog, kIdDirectoryList, "[..]");
    settle(dialog);
    EXPECT_EQ(text_of(dialog, kIdDirectoryText), m_dir);
    EXPECT_EQ(text_of(dialog, kIdFileName), "*.tga");
    EXPECT_TRUE(entries(dialog, kIdFileList).empty());
    clear_field(dialog, kIdFileName);
    type("*.tif");
    press(VK_RETURN);
    double_click_entry(dialog, kIdDirectoryList, "[sub]");
    settle(dialog);
    EXPECT_EQ(text_of(dialog, kIdDirectoryText), m_dir + "/sub");
    EXPECT_EQ(entries(dialog, kIdFileList), std::vector<std::string>{"e.tif"});
    press(VK_ESCAPE);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(shown_messages().empty());
  // The directory last shown stays the program's, also after Cancel.
  EXPECT_EQ(current_directory(), m_dir + "/sub");
}

TEST_F(OpenDialogTest, AMissingFileIsReportedAndTheChosenFormatIsRemembered) {
  write_file("pic.jif", {0});
  write_file("pic.tif", {0});
  const int first = open([&](HWND dialog) {
    choose_entry(dialog, kIdFormatList, kJifFormat);
    settle(dialog);
    EXPECT_EQ(text_of(dialog, kIdFileName), "*.jif");
    EXPECT_EQ(entries(dialog, kIdFileList), std::vector<std::string>{"pic.jif"});
    clear_field(dialog, kIdFileName);
    type("missing.jif");
    press(VK_RETURN);
    settle(dialog);
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_EQ(shown_messages(), std::vector<std::string>{"'" + path("missing.jif") + "' doesn't not exist."});
    clear_field(dialog, kIdFileName);
    type("pic.jif");
    press(VK_RETURN);
  });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(m_request.format, 6);
  EXPECT_EQ(std::string(m_path), path("pic.jif"));
  EXPECT_EQ(bOpenFileFormat, kJifFormat);

  // The next opening starts with the JIF format; a double click on a file opens it.
  const int second = open([&](HWND dialog) {
    settle(dialog);
    EXPECT_EQ(selection(dialog, kIdFormatList), kJifFormat);
    EXPECT_EQ(text_of(dialog, kIdFileName), "*.jif");
    double_click_entry(dialog, kIdFileList, "pic.jif");
  });
  EXPECT_EQ(second, 1);
  EXPECT_EQ(std::string(m_path), path("pic.jif"));

  // A file chosen with the TIFF format goes to the TIFF reader's code, whatever its name.
  const int third = open([&](HWND dialog) {
    choose_entry(dialog, kIdFormatList, kTiffFormat);
    clear_field(dialog, kIdFileName);
    type("pic.jif");
    press(VK_RETURN);
  });
  EXPECT_EQ(third, 1);
  EXPECT_EQ(m_request.format, 4);
  EXPECT_EQ(bOpenFileFormat, kTiffFormat);
}

TEST_F(OpenDialogTest, TypedNamesAreAbsoluteHomeOrRelative) {
  make_directory("sub");
  write_file("sub/in.tif", {0});
  setenv("HOME", path("sub").c_str(), 1);
  const struct {
    std::string typed;
    std::string expected;
  } cases[] = {
      {path("sub/in.tif"), path("sub/in.tif")},
      {"~/in.tif", path("sub") + "/in.tif"},
      {"sub/in.tif", path("sub/in.tif")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const int result = open([&](HWND dialog) {
      clear_field(dialog, kIdFileName);
      type(c.typed);
      press(VK_RETURN);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(std::string(m_path), c.expected);
  }
  EXPECT_TRUE(shown_messages().empty());
}

}  // namespace
