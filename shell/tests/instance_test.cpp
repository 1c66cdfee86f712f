// One instance per user, files handed to it by later starts, and the command line of the executable.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "single_instance.h"

namespace {

class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavrin-instance-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = std::string(pattern) + "/";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }

  struct Run {
    int status;
    std::string output;
  };
  // Runs the program beside this test with the lock directory of the test, output and errors together.
  Run run_program(const std::string& arguments) {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tavrin";
    const std::string command =
        "XDG_RUNTIME_DIR=" + m_dir + " TAVRIN_BACKEND=headless " + program + " " + arguments + " 2>&1";
    Run run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  std::string m_dir;
};

TEST_F(InstanceTest, OnlyOneHolderOfTheLock) {
  InstanceLock first = acquire_instance_lock(m_dir);
  ASSERT_GE(first.lock_fd, 0);
  EXPECT_GE(first.listen_fd, 0);
  InstanceLock second = acquire_instance_lock(m_dir);
  EXPECT_LT(second.lock_fd, 0);
  release_instance_lock(first);
  second = acquire_instance_lock(m_dir);
  EXPECT_GE(second.lock_fd, 0) << "the lock is free once its holder ends";
  release_instance_lock(second);
}

TEST_F(InstanceTest, HandedPathsArriveWholeAndInOrder) {
  InstanceLock lock = acquire_instance_lock(m_dir);
  EXPECT_TRUE(take_handed_files(lock).empty());
  ASSERT_TRUE(hand_files_to_running_instance(m_dir, {"/a/one.tif", "/b/two words.jif"}));
  ASSERT_TRUE(hand_files_to_running_instance(m_dir, {"/c/three.bmp"}));
  const std::vector<std::string> expected{"/a/one.tif", "/b/two words.jif", "/c/three.bmp"};
  EXPECT_EQ(take_handed_files(lock), expected);
  EXPECT_TRUE(take_handed_files(lock).empty());
  release_instance_lock(lock);
  EXPECT_FALSE(hand_files_to_running_instance(m_dir, {"/nobody/listens.tif"}));
}

TEST_F(InstanceTest, SecondStartWithoutFilesSaysSoAndEnds) {
  InstanceLock lock = acquire_instance_lock(m_dir);
  const Run run = run_program("");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Tavrin is already running now. Can't run it again!!"), std::string::npos) << run.output;
  release_instance_lock(lock);
}

TEST_F(InstanceTest, SecondStartHandsItsFilesAsAbsolutePaths) {
  InstanceLock lock = acquire_instance_lock(m_dir);
  const Run run = run_program("relative.tif /abs/other.jif");
  EXPECT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> handed = take_handed_files(lock);
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[0], (std::filesystem::current_path() / "relative.tif").string());
  EXPECT_EQ(handed[1], "/abs/other.jif");
  release_instance_lock(lock);
}

TEST_F(InstanceTest, HelpVersionAndUnknownOptions) {
  struct OptionCase {
    const char* arguments;
    int status;
    const char* output;
  };
  for (const OptionCase& c : {OptionCase{"--help", 0, "Usage: tavrin [FILE]..."}, OptionCase{"--version", 0, "Tavrin v2.1\n"},
                              OptionCase{"--bogus", 2, "unknown option '--bogus'"}}) {
    const Run run = run_program(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
  }
}

}  // namespace
