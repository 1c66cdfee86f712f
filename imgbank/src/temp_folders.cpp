// Private folders of the temporary files: made with mode 0700 so that nobody else can predict, replace or truncate
// our files in a shared directory such as /tmp; removed with their files at exit and on SIGINT, SIGTERM and
// SIGHUP; folders of dead processes removed when the next process first uses the directory.
// The signal handler may only call async-signal-safe functions: it works on fixed buffers filled beforehand.
#include "temp_folders.h"

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "imgbank.h"

namespace {

constexpr char kPrefix[] = "tavrin-imgbank-";
constexpr size_t kFolderSize = 300;
constexpr int kFolders = 8;  // one per directory in use; entries change, and a folder may be removed by others
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct Folders {
  char path[kFolders][kFolderSize];
  volatile sig_atomic_t count = 0;
  pid_t owner = 0;  // a forked child inherits the list but must not remove its parent's files
  struct sigaction previous[3];
  bool handlers_installed = false;
};

Folders folders;

// "folder/TMPIDnnn.$$$" for every block number, without snprintf (not async-signal-safe).
void remove_folder(const char* folder) {
  char name[kFolderSize + 16];
  const size_t length = strlen(folder);
  if (length == 0 || length + 14 > sizeof name) return;
  memcpy(name, folder, length);
  memcpy(name + length, "/TMPID000.$$$", 14);
  for (int n = 0; n < kGmBlocks; ++n) {
    name[length + 6] = char('0' + n / 100);
    name[length + 7] = char('0' + n / 10 % 10);
    name[length + 8] = char('0' + n % 10);
    unlink(name);
  }
  rmdir(folder);
}

void remove_own_folders() {
  if (getpid() != folders.owner) return;
  for (int i = 0; i < folders.count; ++i) remove_folder(folders.path[i]);
}

extern "C" void on_fatal_signal(int sig) {
  int index = 0;
  while (kSignals[index] != sig) ++index;
  const struct sigaction& before = folders.previous[index];
  if (before.sa_handler != SIG_DFL) {
    // Someone else handles this signal and lets the program end normally; the exit removes the folders then.
    if (before.sa_handler != SIG_IGN) before.sa_handler(sig);
    return;
  }
  remove_own_folders();
  sigaction(sig, &before, nullptr);
  raise(sig);
}

void install_handlers() {
  if (folders.handlers_installed) return;
  folders.handlers_installed = true;
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    sigaction(kSignals[i], nullptr, &folders.previous[i]);
    if (folders.previous[i].sa_handler == SIG_IGN || (folders.previous[i].sa_flags & SA_SIGINFO)) continue;
    sigaction(kSignals[i], &action, nullptr);
  }
}

struct RemoveAtExit {
  ~RemoveAtExit() { remove_own_folders(); }
} remove_at_exit;

// A folder of ours whose process no longer exists: "tavrin-imgbank-<pid>-XXXXXX", owned by this user.
bool is_stale(const std::string& dir, const char* entry) {
  if (strncmp(entry, kPrefix, sizeof kPrefix - 1) != 0) return false;
  char* end = nullptr;
  const long pid = strtol(entry + sizeof kPrefix - 1, &end, 10);
  if (pid <= 0 || *end != '-' || pid == long(getpid())) return false;
  struct stat st;
  if (lstat((dir + entry).c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  return kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void remove_stale_folders(const std::string& dir) {
  DIR* listing = opendir(dir.c_str());
  if (!listing) return;
  while (const dirent* entry = readdir(listing))
    if (is_stale(dir, entry->d_name)) remove_folder((dir + entry->d_name).c_str());
  closedir(listing);
}

bool is_directory(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A slot for a new folder: a fresh one, or one whose folder has gone (removed by someone else).
char* free_slot() {
  for (int i = 0; i < folders.count; ++i) {
    if (folders.path[i][0] != '\0' && is_directory(folders.path[i])) continue;
    folders.path[i][0] = '\0';
    return folders.path[i];
  }
  if (folders.count == kFolders) return nullptr;
  folders.path[folders.count][0] = '\0';
  folders.count = folders.count + 1;
  return folders.path[folders.count - 1];
}

}  // namespace

std::string temp_folder_in(const std::string& dir) {
  for (int i = 0; i < folders.count && folders.owner == getpid(); ++i) {
    const std::string folder = folders.path[i];
    if (!folder.empty() && folder.compare(0, dir.size(), dir) == 0 && folder.find('/', dir.size()) == std::string::npos &&
        is_directory(folder.c_str()))
      return folder + "/";
  }
  remove_stale_folders(dir);
  if (folders.owner != getpid()) {
    folders.count = 0;  // the folders on the list are a parent's
    folders.owner = getpid();
  }
  char* slot = free_slot();
  std::string pattern = dir + kPrefix + std::to_string(getpid()) + "-XXXXXX";
  if (!slot || pattern.size() >= kFolderSize || !mkdtemp(pattern.data())) return "";
  install_handlers();
  // The first character goes last, so that a signal arriving meanwhile finds the slot empty, not half written.
  memcpy(slot + 1, pattern.c_str() + 1, pattern.size());
  slot[0] = pattern[0];
  return pattern + "/";
}
