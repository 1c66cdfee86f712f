// Temporary directories: the choice by free space, dialog 1028's scripted answers, probing and completion.
#include <filesystem>
#include <map>

#include "imgbank_fixture.h"
#include "temp_dir_entry.h"

namespace {

using imgbank_testing::TypedDirs;

// Runs the choice of a temporary directory against a made-up disk. SetUp forces file-backed blocks
// and installs a free-space function that reads m_free, so a test sets a directory's room with a
// map entry, allocates, and then looks at where the block's file landed, how many dialogs opened
// and what was reported. Scripted dialog answers have to be in place before the allocation that
// may ask for them. The completion test needs none of this and calls complete_temp_dir directly.
class TempDirTest : public ImgbankTest {
 protected:
  void SetUp() override {
    ImgbankTest::SetUp();
    use(Backing::File);
    m_second = m_dir + "second";
    m_third = m_dir + "third";
    std::filesystem::create_directory(m_second);
    std::filesystem::create_directory(m_third);
    // m_free is read at the moment of the call, so tests may fill it after SetUp. Keys must match
    // the asked directory exactly, its closing '/' included; a directory that is not listed
    // answers -1.
    imgbank_testing::set_free_space([this](const char* dir) -> int64_t {
      auto found = m_free.find(dir);
      return found == m_free.end() ? -1 : found->second;
    });
  }
  // The directory (an entry, with its '/') that holds a file block's private folder.
  std::string home_of(LONG h) {
    // The first parent step drops the file name, the second the private folder. The '/' is put
    // back because entries end in one and the results are compared as plain strings.
    return std::filesystem::path(imgbank_testing::temp_file_name(h)).parent_path().parent_path().string() + "/";
  }
  std::map<std::string, int64_t> m_free;
  std::string m_second, m_third;
};

TEST_F(TempDirTest, EntryOneWithRoomNeverOpensTheDialog) {
  m_free[m_dir] = 1000 + 200;  // exactly the block and its 200 bytes
  imgbank_testing::script_temp_drive_dialog({std::nullopt});
  LONG h = GM_ALLOC(1000, 0, 0);
  EXPECT_EQ(kind_of(h), kGmFileBlock);
  EXPECT_EQ(home_of(h), m_dir);
  EXPECT_EQ(imgbank_testing::temp_drive_dialogs_opened(), 0);
  GM_FREE(h);
}

TEST_F(TempDirTest, OneByteShortOpensTheDialogAndCancelGivesAnUnreportedError16) {
  // The block needs 1000 + 200 = 1200 bytes, and 1199 are free.
  m_free[m_dir] = 1000 + 199;
  imgbank_testing::script_temp_drive_dialog({std::nullopt});
  // Taken before the attempt, to show that a cancelled allocation gives back whatever memory it
  // took on the way.
  DWORD before = tavrin_testing::global_bytes_in_use();
  EXPECT_EQ(GM_ALLOC(1000, 0, 0), imgbank_error(kGmErrNoMemory));
  EXPECT_EQ(imgbank_testing::temp_drive_dialogs_opened(), 1);
  EXPECT_EQ(reports(), 0u);
  EXPECT_EQ(tavrin_testing::global_bytes_in_use(), before);
}

TEST_F(TempDirTest, TypedDirectoriesAreCompletedAndUsed) {
  m_free[m_dir] = 0;
  // Only entry 3 gets room, 1048576 bytes. m_second is not in the map and so answers -1, which
  // makes the choice pass over entry 2.
  m_free[m_third + "/"] = 1 << 20;
  imgbank_testing::script_temp_drive_dialog({TypedDirs{m_second, m_third}});
  LONG h = GM_ALLOC(5000, 0, 0);
  ASSERT_GE(h, 0);
  EXPECT_EQ(std::string(imgbank_testing::temp_dir(1)), m_second + "/");
  EXPECT_EQ(std::string(imgbank_testing::temp_dir(2)), m_third + "/");
  EXPECT_EQ(std::string(imgbank_testing::temp_dir(0)), m_dir);  // entry 1 never changes
  EXPECT_EQ(home_of(h), m_third + "/");
  // With the entries set, the next file finds its room without asking.
  LONG again = GM_ALLOC(5000, 0, 0);
  EXPECT_EQ(imgbank_testing::temp_drive_dialogs_opened(), 1);
  GM_FREE(h);
  GM_FREE(again);
}

TEST_F(TempDirTest, ARefusedDirectoryIsReportedAndTheDialogStaysOpen) {
  m_free[m_dir] = 0;
  m_free[m_second + "/"] = 1 << 20;
  std::string missing = m_dir + "missing";
  // Both answers are used up within one opening of the dialog: the first is refused at its first
  // text, the second is accepted. That is why the count below is 1 and not 2.
  imgbank_testing::script_temp_drive_dialog({TypedDirs{missing, "../also-refused"}, TypedDirs{m_second, ""}});
  LONG h = GM_ALLOC(5000, 0, 0);
  ASSERT_GE(h, 0);
  EXPECT_EQ(reports(), 1u);  // the second text of the first try was never probed
  EXPECT_NE(tavrin_testing::recorded_message_boxes()[0].text.find(missing), std::string::npos);
  EXPECT_EQ(imgbank_testing::temp_drive_dialogs_opened(), 1);
  EXPECT_EQ(home_of(h), m_second + "/");
  GM_FREE(h);
}

TEST_F(TempDirTest, AcceptedDirectoryWithoutRoomOpensTheDialogAgain) {
  m_free[m_dir] = 0;
  // The directory exists and passes the probe, but 10 bytes cannot hold a block of 5000, so the
  // dialog comes back and takes the second answer, a cancel.
  m_free[m_second + "/"] = 10;
  imgbank_testing::script_temp_drive_dialog({TypedDirs{m_second, ""}, std::nullopt});
  EXPECT_EQ(GM_ALLOC(5000, 0, 0), imgbank_error(kGmErrNoMemory));
  EXPECT_EQ(imgbank_testing::temp_drive_dialogs_opened(), 2);
  // The accepted directory stays in entry 2 even though the allocation failed.
  EXPECT_EQ(std::string(imgbank_testing::temp_dir(1)), m_second + "/");
}

TEST_F(TempDirTest, WithoutADialogTheChoiceEndsAsOnCancel) {
  m_free[m_dir] = 0;
  imgbank_testing::reset_temp_dirs();
  imgbank_testing::set_temp_dir(0, m_dir.c_str());
  // The real dialog is asked for; where it cannot be shown the allocation fails instead of asking again.
  imgbank_testing::use_real_temp_drive_dialog();
  EXPECT_EQ(GM_ALLOC(5000, 0, 0), imgbank_error(kGmErrNoMemory));
}

TEST(TempDirEntry, Completion) {
  struct {
    const char* typed;
    const char* cwd;
    const char* entry;
  } cases[] = {
      {"tmp", "/home/ann", "/home/ann/tmp/"}, {"tmp", "/", "/tmp/"},          {"/tmp", "/home/ann", "/tmp/"},
      {"/swap/", "/x", "/swap/"},     {"", "/home/ann", ""},              {"a/b", "/w/", "/w/a/b/"},
  };
  // Relative texts are put behind the working directory with a single '/' between, also when that
  // directory is "/" or already ends in one. Absolute texts ignore it, and an empty text stays
  // empty.
  for (const auto& c : cases) EXPECT_EQ(complete_temp_dir(c.typed, c.cwd), c.entry) << c.typed;
  std::string long_cwd(300, 'x');
  EXPECT_EQ(complete_temp_dir("tmp", "/" + long_cwd), "tmp");  // too long to complete: kept as typed
}

TEST_F(TempDirTest, ProbesLeaveNoFileAndSpareExistingOnes) {
  std::string existing = m_second + "/TESTTEST";
  // Written and closed before the probe, so the 4 bytes of "keep" are on disk. The same size and a
  // single directory entry afterwards show that the probe neither overwrote the file nor left
  // another.
  FILE* f = fopen(existing.c_str(), "w");
  fputs("keep", f);
  fclose(f);
  EXPECT_TRUE(probe_typed_directory(m_second.c_str()));
  EXPECT_EQ(std::filesystem::file_size(existing), 4u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_second), {}), 1);
  // An empty text passes, which lets a user fill in only one of the two fields.
  EXPECT_TRUE(probe_typed_directory(""));
  EXPECT_FALSE(probe_typed_directory((m_dir + "missing").c_str()));
  // Texts with a leading dot are refused for their form: "." is refused although that directory
  // exists.
  for (const char* dotted : {".", "..", "./tmp", "../tmp"}) EXPECT_FALSE(probe_typed_directory(dotted)) << dotted;
}

}  // namespace
