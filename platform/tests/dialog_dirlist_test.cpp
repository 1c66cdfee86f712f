// DlgDirList and DlgDirSelect: listing files and "[directories]", entering directories, the file part left in
// the path, and the selection read back as a path.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "dialog_fixture.h"

namespace {

// Each test works in a fresh temporary directory that SetUp fills and makes the current one, so
// the patterns given to DlgDirList can be relative. DlgDirList itself changes the current
// directory of the whole process, which is why the old one is saved and put back. Results are
// checked three ways: the rows of the list box through listed(), the path buffer that the call
// rewrites, and the current directory.
class DirList : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // A writable array, because mkdtemp replaces the X's in place with the name it created.
    char pattern[] = "/tmp/dirlist-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = pattern;
    std::filesystem::create_directory(m_root + "/pics");
    std::filesystem::create_directory(m_root + "/.hidden");
    // "pics" has to exist by now, since opening a file does not create its directory.
    for (const char* f : {"a.tif", "B.TIF", "c.gif", "notes", "pics/x.tif"}) std::ofstream(m_root + "/" + f) << "x";
    m_saved = std::filesystem::current_path();
    std::filesystem::current_path(m_root);
    open_kitchen();
  }
  void TearDown() override {
    // Leaves the temporary directory before it is deleted, so the process is not left in one that
    // no longer exists.
    std::filesystem::current_path(m_saved);
    std::filesystem::remove_all(m_root);
    DialogTest::TearDown();
  }
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    const int n = static_cast<int>(SendDlgItemMessage(m_dialog, kList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[256];
      SendDlgItemMessage(m_dialog, kList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  }
  std::string m_root;
  std::filesystem::path m_saved;
};

TEST_F(DirList, ListsMatchingFilesOrDirectoriesAndShowsThePath) {
  char path[128] = "*.tif";
  ASSERT_TRUE(DlgDirList(m_dialog, path, kList, kNameLabel, 0));
  // Matching ignores case, so "B.TIF" is found, but it does not descend, so "pics/x.tif" is not.
  EXPECT_EQ(listed(), (std::vector<std::string>{"a.tif", "B.TIF"}));
  EXPECT_STREQ(path, "*.tif");
  char shown[256];
  GetDlgItemText(m_dialog, kNameLabel, shown, sizeof shown);
  // The canonical form is compared because the temporary directory may be reached through a
  // symbolic link.
  EXPECT_EQ(std::filesystem::path(shown), std::filesystem::canonical(m_root));

  std::strcpy(path, "*.*");
  // DDL_EXCLUSIVE keeps the plain files out, and a label id of 0 means that no control shows the
  // path.
  ASSERT_TRUE(DlgDirList(m_dialog, path, kList, 0, DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE));
  EXPECT_EQ(listed(), (std::vector<std::string>{"[..]", "[/]", "[pics]"}));  // sorted; hidden ones stay out
  std::strcpy(path, "*");
  // Without DDL_EXCLUSIVE the files join the directories, and without DDL_DRIVES there is no
  // "[/]".
  ASSERT_TRUE(DlgDirList(m_dialog, path, kList, 0, DDL_DIRECTORY));
  EXPECT_EQ(listed().size(), 6u);  // the four files, "[..]" and "[pics]"
}

TEST_F(DirList, APathEntersItsDirectoryAndLeavesTheFilePart) {
  char path[128] = "pics/*.tif";
  ASSERT_TRUE(DlgDirList(m_dialog, path, kList, 0, 0));
  EXPECT_STREQ(path, "*.tif");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(m_root + "/pics"));
  EXPECT_EQ(listed(), (std::vector<std::string>{"x.tif"}));
  std::strcpy(path, "..");  // a directory name alone is entered and listed whole
  ASSERT_TRUE(DlgDirList(m_dialog, path, kList, 0, 0));
  EXPECT_STREQ(path, "*.*");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(m_root));
  std::strcpy(path, "missing/*.tif");
  // A directory that cannot be entered makes the call fail and must leave the current directory as
  // it was.
  EXPECT_FALSE(DlgDirList(m_dialog, path, kList, 0, 0));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(m_root));
}

TEST_F(DirList, SelectionReadsBackAsAPath) {
  char path[128] = "*.gif";
  // The pattern limits the files only: "[pics]" and "[..]" are listed although they do not match
  // "*.gif".
  DlgDirList(m_dialog, path, kList, 0, DDL_DIRECTORY | DDL_DRIVES);
  const struct {
    const char* entry;
    const char* path;
    BOOL directory;
  } cases[] = {{"c.gif", "c.gif", FALSE}, {"[pics]", "pics/", TRUE}, {"[..]", "../", TRUE}, {"[/]", "/", TRUE}};
  for (const auto& c : cases) {
    SendDlgItemMessage(m_dialog, kList, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(c.entry));
    char path[128];
    // The result tells a directory from a file, and the brackets turn into a trailing slash, so a
    // pattern can be appended to the path.
    EXPECT_EQ(DlgDirSelect(m_dialog, path, kList), c.directory) << c.entry;
    EXPECT_STREQ(path, c.path);
  }
}

}  // namespace
