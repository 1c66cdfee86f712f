// Files: OpenFile's modes and DOS error codes, the _l/_h calls, and the program directory rule.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/program_directory.h"
#include "winbase.h"

namespace {

namespace fs = std::filesystem;

// Exercises the file calls on real files in a temporary directory that each test gets for itself
// and that TearDown removes with all its contents. Tests prepare files through the standard
// library, act on them through OpenFile and the _l and _h calls, and check the outcome through
// both sides. The record of_ carries the path and the error code from one OpenFile to the checks
// or to a later reopen. The last tests look up the program directory and fill a user's copy of it.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/tavrin-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write_file(const std::string& name, const std::string& bytes) const {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // when the method returns.
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::uintmax_t size_of(const std::string& name) const { return fs::file_size(path(name)); }

  std::string dir_;
  OFSTRUCT of_{};
};

TEST_F(Files, CreateTruncatesAnExistingFileAndOpensItForWriting) {
  write_file("a.bin", "0123456789");
  const HFILE file = OpenFile(path("a.bin").c_str(), &of_, OF_CREATE | OF_WRITE);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(of_.nErrCode, 0);
  // Checked before anything is written, which shows that opening alone emptied the ten bytes.
  EXPECT_EQ(size_of("a.bin"), 0u);
  EXPECT_EQ(_lwrite(file, "xyz", 3), 3u);
  EXPECT_EQ(_lclose(file), 0);
  EXPECT_EQ(size_of("a.bin"), 3u);
  EXPECT_EQ(std::string(of_.szPathName), path("a.bin"));
}

struct OpenFailure {
  const char* name;  // under the test directory
  UINT style;
  WORD code;
};

TEST_F(Files, FailuresCarryTheDosErrorCode) {
  fs::create_directory(path("sub"));
  // Code 2 means that the directory exists but the file does not, 3 that the directory itself is
  // missing, and 5 that access is denied.
  const OpenFailure cases[] = {
      {"missing.txt", OF_READ, 2},
      {"missing.txt", OF_EXIST, 2},
      {"missing.txt", OF_DELETE, 2},
      {"nodir/missing.txt", OF_READ, 3},
      {"nodir/new.txt", OF_CREATE, 3},
      {"sub", OF_READ, 5},  // a directory is not a file
  };
  for (const OpenFailure& c : cases) {
    // Reset so that a code left by the previous case cannot pass for this one.
    of_.nErrCode = 0;
    EXPECT_EQ(OpenFile(path(c.name).c_str(), &of_, c.style), HFILE_ERROR) << c.name;
    EXPECT_EQ(of_.nErrCode, c.code) << c.name << " style " << c.style;
  }
}

TEST_F(Files, ExistAnswersWithAClosedHandle) {
  write_file("here.txt", "x");
  // OF_EXIST opens the file and closes it again: the result differs from HFILE_ERROR but is no
  // longer usable, so both reading and closing fail.
  const HFILE file = OpenFile(path("here.txt").c_str(), &of_, OF_EXIST);
  ASSERT_NE(file, HFILE_ERROR);
  char byte;
  EXPECT_EQ(_lread(file, &byte, 1), static_cast<UINT>(-1));
  EXPECT_EQ(_lclose(file), HFILE_ERROR);
}

TEST_F(Files, DeleteRemovesTheFile) {
  write_file("gone.txt", "x");
  // There is no handle to return after a deletion, so success is 1.
  EXPECT_EQ(OpenFile(path("gone.txt").c_str(), &of_, OF_DELETE), 1);
  EXPECT_FALSE(fs::exists(path("gone.txt")));
}

TEST_F(Files, ParseFillsTheFullPathWithoutTouchingTheFile) {
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // In the root directory the base becomes empty, or the expected paths would begin with two
  // slashes.
  const std::string base = std::string(cwd) == "/" ? "" : cwd;
  const struct {
    const char* name;
    // In the first case "." drops out and ".." cancels "b", leaving a/c.jif under the current
    // directory. At the root ".." has nothing to remove and stays there.
    std::string full;
  } cases[] = {
      {"a/./b/../c.jif", base + "/a/c.jif"},
      {"/x//y/./z", "/x/y/z"},
      {"/../x/..", "/"},
      {"plain.tif", base + "/plain.tif"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpenFile(c.name, &of_, OF_PARSE), 0) << c.name;
    EXPECT_EQ(std::string(of_.szPathName), c.full) << c.name;
  }
  EXPECT_FALSE(fs::exists(base + "/plain.tif"));
}

TEST_F(Files, ReopenUsesThePathLeftInTheRecord) {
  write_file("again.txt", "abc");
  ASSERT_EQ(OpenFile(path("again.txt").c_str(), &of_, OF_PARSE), 0);
  // The null name is allowed here because OF_REOPEN takes the path that OF_PARSE stored in
  // szPathName.
  const HFILE file = OpenFile(nullptr, &of_, OF_REOPEN | OF_READ);
  ASSERT_NE(file, HFILE_ERROR);
  char text[4] = {};
  EXPECT_EQ(_lread(file, text, 3), 3u);
  EXPECT_STREQ(text, "abc");
  _lclose(file);
}

TEST_F(Files, AccessModeLimitsReadingAndWriting) {
  write_file("ro.txt", "abc");
  char byte = 'q';
  // The refusals come from the mode of opening, not from the file: the same file opened READ_WRITE
  // below does both.
  const HFILE reading = OpenFile(path("ro.txt").c_str(), &of_, OF_READ | OF_SHARE_DENY_WRITE);
  EXPECT_EQ(_lwrite(reading, &byte, 1), static_cast<UINT>(-1));
  _lclose(reading);
  const HFILE writing = _lopen(path("ro.txt").c_str(), WRITE);
  EXPECT_EQ(_lread(writing, &byte, 1), static_cast<UINT>(-1));
  _lclose(writing);
  const HFILE both = _lopen(path("ro.txt").c_str(), READ_WRITE);
  EXPECT_EQ(_lread(both, &byte, 1), 1u);
  EXPECT_EQ(_lwrite(both, &byte, 1), 1u);
  _lclose(both);
}

TEST_F(Files, SeekReadWriteAndZeroLengthWriteSetsTheLength) {
  const HFILE file = _lcreat(path("data.bin").c_str(), 0);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(_lwrite(file, "0123456789", 10), 10u);
  // The last argument is the origin: 0 the start, 1 the current position, 2 the end. Going back 4
  // from 10 gives 6 and leaves four bytes to read.
  EXPECT_EQ(_llseek(file, 0, 2), 10);
  EXPECT_EQ(_llseek(file, -4, 1), 6);
  char text[8] = {};
  EXPECT_EQ(_lread(file, text, 8), 4u);  // a short read at the end of the file
  EXPECT_STREQ(text, "6789");
  // A position before the start and an unknown origin both give -1.
  EXPECT_EQ(_llseek(file, -1, 0), -1);
  EXPECT_EQ(_llseek(file, 0, 7), -1);

  EXPECT_EQ(_llseek(file, 4, 0), 4);
  EXPECT_EQ(_lwrite(file, "", 0), 0u);  // truncates at the position
  EXPECT_EQ(size_of("data.bin"), 4u);
  // Seeking past the end is allowed, and it is the empty write after it that takes the length from
  // 4 to 100.
  EXPECT_EQ(_llseek(file, 100, 0), 100);
  EXPECT_EQ(_lwrite(file, "", 0), 0u);  // and extends with zeros
  EXPECT_EQ(size_of("data.bin"), 100u);
  EXPECT_EQ(_lclose(file), 0);
}

TEST_F(Files, LongReadsAndWritesPassSixtyFourKilobytes) {
  std::vector<BYTE> out(200000);
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<BYTE>(i * 7);
  const HFILE file = _lcreat(path("big.bin").c_str(), 0);
  // The count has to survive whole: cut to 16 bits, 200000 would come back as 3392.
  EXPECT_EQ(_hwrite(file, out.data(), 200000), 200000);
  EXPECT_EQ(_llseek(file, 0, 0), 0);
  std::vector<BYTE> in(200000);
  EXPECT_EQ(_hread(file, in.data(), 200000), 200000);
  EXPECT_EQ(in, out);
  EXPECT_EQ(_hread(file, in.data(), -1), -1);
  _lclose(file);
}

TEST_F(Files, ClosedAndInventedHandlesFail) {
  const HFILE file = _lcreat(path("c.bin").c_str(), 0);
  EXPECT_EQ(_lclose(file), 0);
  char byte = 0;
  // The first of these was valid until just now, so a closed handle must fail exactly like one
  // that was never given out.
  for (HFILE bad : {file, HFILE{0}, HFILE_ERROR, HFILE{0x0ABC}}) {
    EXPECT_EQ(_lclose(bad), HFILE_ERROR);
    EXPECT_EQ(_lread(bad, &byte, 1), static_cast<UINT>(-1));
    EXPECT_EQ(_lwrite(bad, &byte, 1), static_cast<UINT>(-1));
    EXPECT_EQ(_llseek(bad, 0, 0), -1);
  }
  EXPECT_EQ(_lopen(nullptr, READ), HFILE_ERROR);
  EXPECT_EQ(OpenFile(nullptr, &of_, OF_READ), HFILE_ERROR);
  // A null name is reported with the same code as a missing file.
  EXPECT_EQ(of_.nErrCode, 2);
}

TEST_F(Files, FreeSpaceOfADirectory) {
  EXPECT_GT(DirectoryFreeSpace(dir_.c_str()), 0u);
  EXPECT_EQ(DirectoryFreeSpace(path("nodir").c_str()), 0u);
}

TEST(ProgramDirectory, IsTheWritableExecutableDirectoryEndingInSlash) {
  char buffer[PATH_MAX];
  const UINT length = GetProgramDirectory(buffer, sizeof buffer);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(buffer[length - 1], '/');
  EXPECT_EQ(std::string(buffer), executable_directory());
  EXPECT_TRUE(fs::exists(std::string(buffer) + "platform_tests"));
  char tiny[2];
  // On success the result leaves out the NUL, but for a buffer that is too small it is the size
  // needed with the NUL, hence one more.
  EXPECT_EQ(GetProgramDirectory(tiny, sizeof tiny), length + 1);
}

TEST_F(Files, UserProgramDirectoryIsSeededWithoutOverwriting) {
  const std::string shipped = path("share/tavrin/");
  fs::create_directories(shipped + "qttable");
  std::ofstream(shipped + "TAVRIN.INI") << "shipped";
  std::ofstream(shipped + "qttable/level.qt") << "table";
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards saved only tells
  // whether the variable was set at all.
  const std::string saved_value = saved ? saved : "";
  setenv("XDG_DATA_HOME", path("data").c_str(), 1);

  fs::create_directories(path("data/tavrin"));
  // Put there before the call, so that seeding meets an existing file and has to leave it alone
  // while it still copies the missing table.
  std::ofstream(path("data/tavrin/TAVRIN.INI")) << "user's own";
  const std::string user = user_program_directory(shipped);
  // Restored before the checks, so that a failure cannot leave later tests with the temporary
  // directory.
  saved ? setenv("XDG_DATA_HOME", saved_value.c_str(), 1) : unsetenv("XDG_DATA_HOME");

  EXPECT_EQ(user, path("data/tavrin/"));
  std::string text;
  std::getline(std::ifstream(user + "TAVRIN.INI"), text);
  EXPECT_EQ(text, "user's own");
  EXPECT_TRUE(fs::exists(user + "qttable/level.qt"));
}

}  // namespace
