// One instance per user, files handed to it by later starts, and the command line of the executable.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "single_instance.h"

namespace {

using InstanceTest = ProgramRunTest;

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  return names;
}

TEST_F(InstanceTest, OnlyOneHolderOfTheLock) {
  InstanceLock first = acquire_instance_lock(m_runtime);
  ASSERT_GE(first.lock_fd, 0);
  EXPECT_GE(first.listen_fd, 0);
  InstanceLock second = acquire_instance_lock(m_runtime);
  EXPECT_LT(second.lock_fd, 0);
  release_instance_lock(first);
  second = acquire_instance_lock(m_runtime);
  EXPECT_GE(second.lock_fd, 0) << "the lock is free once its holder ends";
  release_instance_lock(second);
}

TEST_F(InstanceTest, TheHolderLeavesNothingBehind) {
  InstanceLock lock = acquire_instance_lock(m_runtime);
  ASSERT_GE(lock.lock_fd, 0);
  EXPECT_EQ(names_in(m_runtime).size(), 2u) << "the lock file and the socket";
  InstanceLock second = acquire_instance_lock(m_runtime);
  release_instance_lock(second);
  EXPECT_EQ(names_in(m_runtime).size(), 2u) << "one that did not get the lock removes nothing";
  release_instance_lock(lock);
  EXPECT_TRUE(names_in(m_runtime).empty());

  // A holder that was killed left both; the next start takes them over and removes them in its turn.
  const std::string uid = std::to_string(getuid());
  std::ofstream(m_runtime + "tavrin-" + uid + ".lock");
  std::ofstream(m_runtime + "tavrin-" + uid + ".sock");
  lock = acquire_instance_lock(m_runtime);
  EXPECT_GE(lock.listen_fd, 0);
  release_instance_lock(lock);
  EXPECT_TRUE(names_in(m_runtime).empty());
}

// Starts that come and go at once, many at a time: removing the lock file must never let two hold the lock, as it
// would if one locked the file that the last holder had just removed while the next made a new one.
TEST_F(InstanceTest, StartsAndEndsRacingNeverMakeTwoHolders) {
  constexpr int kProcesses = 6, kRounds = 300;
  auto* holders = static_cast<std::atomic<int>*>(
      mmap(nullptr, sizeof(std::atomic<int>) * 2, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(holders, MAP_FAILED);
  new (&holders[0]) std::atomic<int>(0);  // holding now
  new (&holders[1]) std::atomic<int>(0);  // the most seen at once
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      for (int round = 0; round < kRounds; ++round) {
        InstanceLock lock = acquire_instance_lock(m_runtime);
        if (lock.lock_fd < 0) continue;
        const int now = ++holders[0];
        int most = holders[1].load();
        while (now > most && !holders[1].compare_exchange_weak(most, now)) {
        }
        usleep(100);  // a while as the holder, so that a second one would meet it
        --holders[0];
        release_instance_lock(lock);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  EXPECT_EQ(holders[1].load(), 1);
  munmap(holders, sizeof(std::atomic<int>) * 2);
  EXPECT_TRUE(names_in(m_runtime).empty());
}

// Takes what arrives on the holder's socket, as the running program does between its messages, until `count`
// paths have come.
std::vector<std::string> take_until(const InstanceLock& lock, size_t count) {
  std::vector<std::string> taken;
  for (int attempt = 0; attempt < 200 && taken.size() < count; ++attempt) {
    for (std::string& path : take_handed_files(lock)) taken.push_back(std::move(path));
    if (taken.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return taken;
}

TEST_F(InstanceTest, HandedPathsArriveWholeAndInOrder) {
  InstanceLock lock = acquire_instance_lock(m_runtime);
  EXPECT_TRUE(take_handed_files(lock).empty());
  std::atomic<int> answered{0};
  std::thread sender([&] {
    answered += hand_files_to_running_instance(m_runtime, {"/a/one.tif", "/b/two words.jif"});
    answered += hand_files_to_running_instance(m_runtime, {"/c/three.bmp"});
  });
  const std::vector<std::string> expected{"/a/one.tif", "/b/two words.jif", "/c/three.bmp"};
  EXPECT_EQ(take_until(lock, expected.size()), expected);
  sender.join();
  EXPECT_EQ(answered, 2) << "each hand-over is answered once its paths are taken";
  EXPECT_TRUE(take_handed_files(lock).empty());
  release_instance_lock(lock);
  EXPECT_FALSE(hand_files_to_running_instance(m_runtime, {"/nobody/listens.tif"}));
}

// The holder ends while a hand-over waits on its socket, unread: the sender hears that nobody took its paths.
TEST_F(InstanceTest, AHolderThatEndsBeforeTakingThePathsLeavesThemUnanswered) {
  InstanceLock lock = acquire_instance_lock(m_runtime);
  std::thread end_later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    release_instance_lock(lock);
  });
  EXPECT_FALSE(hand_files_to_running_instance(m_runtime, {"/a/lost.tif"}));
  end_later.join();
  InstanceLock next = acquire_instance_lock_after_holder(m_runtime);
  EXPECT_GE(next.lock_fd, 0) << "the sender can then be the instance itself";
  release_instance_lock(next);
}

TEST_F(InstanceTest, SecondStartWithoutFilesSaysSoAndEnds) {
  InstanceLock lock = acquire_instance_lock(m_runtime);
  const Run run = run_program("");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Tavrin is already running now. Can't run it again!!"), std::string::npos) << run.output;
  release_instance_lock(lock);
}

TEST_F(InstanceTest, SecondStartHandsItsFilesAsAbsolutePaths) {
  InstanceLock lock = acquire_instance_lock(m_runtime);
  std::vector<std::string> handed;
  std::thread running([&] { handed = take_until(lock, 2); });
  const Run run = run_program("relative.tif /abs/other.jif");
  running.join();
  EXPECT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[0], m_dir + "relative.tif") << "from the directory it was started in";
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
