// The executable's entry: --help and --version, the per-user single-instance lock, and the files named on the
// command line, which open as documents here or are handed to the instance already running.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GBLDATA.h"
#include "program_module.h"
#include "qim30.h"
#include "single_instance.h"

namespace {

constexpr UINT kStringUsage = 600;
constexpr UINT kStringUnknownOption = 602;
constexpr UINT kStringHandOverFailed = 603;
constexpr UINT kStringVersion = 112;

std::string absolute_path(const char* name) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(name, error);
  return error ? std::string(name) : path.lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
  if (!RegisterTavrinProgram()) return 1;
  std::vector<std::string> files;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!options_end && std::strcmp(arg, "--") == 0) {
      options_end = true;
    } else if (!options_end && std::strcmp(arg, "--help") == 0) {
      print_program_string(stdout, kStringUsage, "");
      return 0;
    } else if (!options_end && std::strcmp(arg, "--version") == 0) {
      print_program_string(stdout, kStringVersion, "");
      std::fputc('\n', stdout);
      return 0;
    } else if (!options_end && arg[0] == '-' && arg[1] != '\0') {
      print_program_string(stderr, kStringUnknownOption, arg);
      return 2;
    } else {
      files.push_back(absolute_path(arg));
    }
  }

  const std::string dir = instance_directory();
  InstanceLock lock = acquire_instance_lock(dir);
  if (lock.lock_fd < 0 && !files.empty()) {
    if (hand_files_to_running_instance(dir, files)) return 0;
    // An instance that is ending takes its socket away, and any start queued on it, before its lock: once it is
    // gone, this start is the one.
    lock = acquire_instance_lock_after_holder(dir);
    if (lock.lock_fd < 0) {
      print_program_string(stderr, kStringHandOverFailed, "");
      return 1;
    }
  }
  const bool another_running = lock.lock_fd < 0;
  set_start_files(std::move(files));
  set_instance_lock(&lock);
  char command_line[] = "";
  const int result = WinMain(hInst, another_running ? hInst : 0, command_line, SW_SHOWNORMAL);
  set_instance_lock(nullptr);
  release_instance_lock(lock);
  return result;
}
