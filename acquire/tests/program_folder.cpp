// Program folders for the tests that run the program as its user would.
#include "program_folder.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Lays out a folder from which a test can start a program as if installed there, and runs shell
// commands. make_program_folder walks the folder of the running executable, found through
// /proc/self/exe, links its directories and libraries, copies its plain files and adds one
// executable, whose path can then go into a run_command line. The target must not hold these names
// yet, since linking or copying onto an existing one throws.
fs::path this_program() { return fs::read_symlink("/proc/self/exe"); }

bool is_manager(const std::string& name) { return name == "libtwain.so" || name == "twain_sources"; }

bool is_executable(const fs::directory_entry& entry) {
  return (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
}

}  // namespace

std::string make_program_folder(const std::string& folder, const std::string& executable, Manager manager) {
  const fs::path build = this_program().parent_path();
  const fs::path into(folder);
  fs::create_directories(into);
  for (const fs::directory_entry& entry : fs::directory_iterator(build)) {
    const std::string name = entry.path().filename().string();
    if (is_manager(name) && manager == Manager::Missing) continue;
    if (entry.is_directory() || name.ends_with(".so")) {
      fs::create_symlink(entry.path(), into / name);
    } else if (name == "TAVRIN.INI") {
      // As shipped: the program writes its settings file where it runs from, a run from the build tree too.
      fs::copy_file(TAVRIN_SHIPPED_SETTINGS, into / name);
    } else if (entry.is_regular_file() && !is_executable(entry)) {
      fs::copy_file(entry.path(), into / name);
    }
  }
  // The loop passes over executable files other than libraries, so this name is still free here.
  fs::copy_file(build / executable, into / executable);
  return (into / executable).string();
}

std::string this_program_name() { return this_program().filename().string(); }

CommandRun run_command(const std::string& command) {
  CommandRun run{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = pclose(pipe);
  // WEXITSTATUS has a meaning only after a normal exit.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
