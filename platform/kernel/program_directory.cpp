// Where the program and its files live: the executable's own directory, or a per-user copy for an installed program
// or when that directory is read-only.
// The choice is made once per run, so that the settings file and swap files never move while the program runs.
#include "kernel/program_directory.h"

#include <dlfcn.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "testing.h"
#include "winbase.h"

namespace {

long long faked_free_space = -1;

// Copies text with its NUL when it fits; otherwise copies nothing and returns the size needed, NUL included.
UINT copy_directory_out(const std::string& text, LPSTR buffer, UINT size) {
  if (!buffer || text.size() >= size) return static_cast<UINT>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<UINT>(text.size());
}

std::string data_home() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share";
  return {};
}

std::string directory_of_file(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

const std::string& program_directory() {
  static const std::string directory = [] {
    const std::string own = executable_directory();
    // An installed program keeps its shipped files in <prefix>/share/tavrin beside <prefix>/bin, and never writes
    // there, even when it could (root, or a prefix in the user's home): settings and swap files are the user's.
    const std::string shipped = own + "../share/tavrin/";
    std::error_code error;
    const bool installed = std::filesystem::is_directory(shipped, error);
    if (!installed && access(own.c_str(), W_OK) == 0) return own;
    const std::string user = user_program_directory(shipped);
    return user.empty() ? own : user;
  }();
  return directory;
}

}  // namespace

std::string executable_path() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  return std::string(path, static_cast<size_t>(length));
}

std::string executable_directory() { return directory_of_file(executable_path()); }

std::string library_directory() {
  Dl_info info;
  if (!dladdr(reinterpret_cast<const void*>(&library_directory), &info) || !info.dli_fname) {
    return executable_directory();
  }
  return directory_of_file(info.dli_fname);
}

std::string user_program_directory(const std::string& shipped_dir) {
  const std::string home = data_home();
  if (home.empty()) return {};
  const std::string directory = home + "/tavrin/";
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error || access(directory.c_str(), W_OK) != 0) return {};
  if (std::filesystem::is_directory(shipped_dir, error)) {
    // Files the user already has (settings, tables) are kept; only missing ones are copied.
    std::filesystem::copy(shipped_dir, directory,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                          error);
  }
  return directory;
}

extern "C" {

UINT GetProgramDirectory(LPSTR buffer, UINT size) { return copy_directory_out(program_directory(), buffer, size); }

// The libraries a program loads sit beside the system layer, so that is where the classic system directories point.
UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  std::string directory = library_directory();
  if (directory.size() > 1) directory.pop_back();
  return copy_directory_out(directory, buffer, size);
}

UINT GetSystemDirectory(LPSTR buffer, UINT size) { return GetWindowsDirectory(buffer, size); }

DWORD DirectoryFreeSpace(LPCSTR dir) {
  unsigned long long bytes = static_cast<unsigned long long>(faked_free_space);
  if (faked_free_space < 0) {
    struct statvfs info;
    if (!dir || statvfs(dir, &info) != 0) return 0;
    bytes = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  }
  return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(bytes);
}

}  // extern "C"

void tavrin_testing::fake_free_space(long long bytes) { faked_free_space = bytes; }
