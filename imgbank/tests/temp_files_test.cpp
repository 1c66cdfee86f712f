// Temporary files on real disks: space reserved when a block is made, the next directory when a reservation
// fails, one report where no dialog may ask, and private folders that never outlive their process.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "imgbank_fixture.h"

namespace {

namespace fs = std::filesystem;

// Checks file-backed blocks by the files they leave on a real disk: their size and allocated
// space, the directory they end up in, and the private folders left by processes that were killed
// or are long gone. Tests find a block's file through temp_file_name and count folders by their
// name prefix. Forced reservation failures and the ban on dialogs are not held in the fixture, so
// TearDown has to undo both before the next test.
class TempFileTest : public ImgbankTest {
 protected:
  void SetUp() override {
    ImgbankTest::SetUp();
    use(Backing::File);
    m_second = m_dir + "second/";
    fs::create_directory(m_second);
  }
  void TearDown() override {
    imgbank_testing::fail_reservations_in(nullptr);
    imgbank_testing::allow_temp_dialogs();
    ImgbankTest::TearDown();
  }
  // Entries of `dir` whose name is one of the image store's private folders.
  static int private_folders(const std::string& dir) {
    // rfind with start 0 can match only at the beginning of the name, and each match adds 1 to the
    // count.
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir))
      count += entry.path().filename().string().rfind("tavrin-imgbank-", 0) == 0;
    return count;
  }
  std::string m_second;
};

TEST_F(TempFileTest, ABlockReservesItsBytesOnTheDisk) {
  constexpr DWORD kSize = 3u << 20;
  LONG h = GM_ALLOC(kSize, 0, 0);
  ASSERT_GE(h, 0);
  struct stat st;
  ASSERT_EQ(stat(imgbank_testing::temp_file_name(h).c_str(), &st), 0);
  EXPECT_EQ(st.st_size, off_t(kSize));
  // st_blocks counts units of 512 bytes, so 3 MiB need at least 6144 of them. A sparse file would
  // show the right st_size but fewer blocks.
  EXPECT_GE(uint64_t(st.st_blocks) * 512, kSize);  // allocated, not a sparse promise
  EXPECT_EQ(GM_REALLOC(h, 2 * kSize), h);
  // The file is looked up again after growing, since st still holds the old numbers; 6 MiB need at
  // least 12288 units.
  ASSERT_EQ(stat(imgbank_testing::temp_file_name(h).c_str(), &st), 0);
  EXPECT_GE(uint64_t(st.st_blocks) * 512, 2 * kSize);
  EXPECT_EQ(GM_FREE(h), 1);
}

TEST_F(TempFileTest, AFailedReservationFallsThroughToTheNextDirectory) {
  imgbank_testing::set_temp_dir(1, m_second.c_str());
  imgbank_testing::fail_reservations_in((m_dir + "tavrin").c_str());  // entry 1's folders, not entry 2 inside it
  LONG h = GM_ALLOC(5000, 0, kGmZeroInit);
  ASSERT_GE(h, 0);
  const std::string name = imgbank_testing::temp_file_name(h);
  EXPECT_EQ(name.rfind(m_second, 0), 0u) << name;
  EXPECT_EQ(reports(), 0u);
  EXPECT_EQ(private_folders(m_dir), 1);  // entry 1's folder was made, its file given back
  EXPECT_EQ(fs::file_size(name), 5000u);
  EXPECT_EQ(GM_FREE(h), 1);
}

TEST_F(TempFileTest, NoDirectoryWithRoomOpensTheDialogWhereOneMayBeShown) {
  // Unlike the longer prefix in the test above, this one covers everything below m_dir.
  imgbank_testing::fail_reservations_in(m_dir.c_str());
  imgbank_testing::script_temp_drive_dialog({std::nullopt});
  LONG h = GM_ALLOC(5000, 0, 0);
  EXPECT_EQ(h, imgbank_error(kGmErrNoMemory));
  EXPECT_EQ(imgbank_testing::temp_drive_dialogs_opened(), 1);
  EXPECT_EQ(reports(), 0u);  // cancelling is the user's own choice
}

TEST_F(TempFileTest, WithoutDialogsAFullOrUnusableDirectoryIsReportedOnceByName) {
  imgbank_without_dialogs();
  // An answer stands ready in case a dialog opens after all; the count of 0 below shows that it
  // was not used.
  imgbank_testing::script_temp_drive_dialog({std::nullopt});
  const std::string missing = m_dir + "missing/";
  struct Case {
    const char* what;
    std::string entry;
    int64_t free_bytes;
  } cases[] = {
      {"no such directory", missing, -1},
      {"full", m_dir, 100},
      {"cannot be written", missing, int64_t(1) << 30},  // room claimed, but no file can be made there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round starts without message boxes, so that exactly one report can be expected per
    // case.
    tavrin_testing::clear_message_boxes();
    imgbank_testing::set_temp_dir(0, c.entry.c_str());
    // The answer ignores the directory asked about and gives the case's own number: -1, then 100
    // bytes, too few for 5000, then 1 GiB.
    imgbank_testing::set_free_space([&c](const char*) { return c.free_bytes; });
    // The code differs from the kGmErrNoMemory of a cancelled dialog, as here nobody was asked.
    EXPECT_EQ(GM_ALLOC(5000, 0, 0), imgbank_error(kGmErrNoTempDir));
    ASSERT_EQ(reports(), 1u);
    EXPECT_NE(last_report().find(c.entry), std::string::npos) << last_report();
    EXPECT_NE(last_report().find("TMPDIR"), std::string::npos) << last_report();
    EXPECT_EQ(imgbank_testing::temp_drive_dialogs_opened(), 0);
  }
}

TEST_F(TempFileTest, ASignalDuringAFileBackedJobLeavesNoFolder) {
  const LONG parents = GM_ALLOC(100000, 0, 0);  // a forked child must leave its parent's folder alone
  ASSERT_GE(parents, 0);
  const std::string parents_file = imgbank_testing::temp_file_name(parents);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit or the signal: returning would run the rest of the tests
    // and the fixture's clean-up a second time. Status 3 means it got no file block, 4 that it
    // survived the signal; both fail the WIFSIGNALED check.
    if (child == 0) {
      LONG h = GM_ALLOC(100000, 0, 0);
      if (h < 0 || kind_of(h) != kGmFileBlock) _exit(3);
      raise(sig);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    // The child has to die of the signal itself, not exit normally after cleaning up, so that
    // whoever waits for it sees the true cause.
    EXPECT_EQ(WTERMSIG(status), sig);
    // The one folder left is the parent's.
    EXPECT_EQ(private_folders(m_dir), 1);
    EXPECT_TRUE(fs::exists(parents_file));
  }
  EXPECT_EQ(GM_FREE(parents), 1);
}

TEST_F(TempFileTest, FoldersOfDeadProcessesGoAtTheNextStart) {
  const pid_t dead = fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) _exit(0);
  // The child must be reaped before its number counts as dead, because an exited process keeps its
  // pid until it has been waited for.
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string stale = m_dir + "tavrin-imgbank-" + std::to_string(dead) + "-abcdef";
  // The parent of the test process stands for a living owner, whose folder must be spared.
  const std::string living = m_dir + "tavrin-imgbank-" + std::to_string(getppid()) + "-abcdef";
  for (const std::string& folder : {stale, living}) {
    fs::create_directory(folder);
    // A file inside means that removing the stale folder takes more than a plain rmdir.
    std::ofstream(folder + "/TMPID007.$$$") << "left behind";
  }
  LONG h = GM_ALLOC(5000, 0, 0);
  ASSERT_GE(h, 0);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(living + "/TMPID007.$$$"));
  EXPECT_EQ(GM_FREE(h), 1);
}

}  // namespace
