// Per-user files of the manager and the sources.
#include "user_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

std::string config_folder() {
  // Only an absolute path counts; a relative XDG_CONFIG_HOME is passed over in favour of HOME.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/tavrin";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/tavrin";
  return {};
}

// mkdir -p for the levels the configuration folder may lack.
void make_folders(const std::string& folder) {
  // Starting at index 1 skips the root slash. For "/home/u/.config/tavrin" the loop makes "/home",
  // "/home/u" and "/home/u/.config", and the call after it the last level. Results are ignored
  // because existing levels fail too; a real failure shows when the file is opened.
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  mkdir(folder.c_str(), 0700);
}

}  // namespace

std::string user_file(const char* name) {
  const std::string folder = config_folder();
  return folder.empty() ? std::string() : folder + "/" + name;
}

std::map<std::string, std::string> read_user_settings(const char* name) {
  std::map<std::string, std::string> settings;
  const std::string path = user_file(name);
  if (path.empty()) return settings;
  std::ifstream in(path);
  std::string line;
  // At most 64 different keys are kept, which bounds what an overgrown file can take.
  while (std::getline(in, line) && settings.size() < 64) {
    // The first space divides the line, so values may contain spaces and keys may not: "a b c" is
    // key "a" with value "b c". When a key repeats, its last line counts.
    const size_t space = line.find(' ');
    if (space == std::string::npos || space == 0) continue;
    settings[line.substr(0, space)] = line.substr(space + 1);
  }
  return settings;
}

bool write_user_settings(const char* name, const std::map<std::string, std::string>& settings) {
  const std::string path = user_file(name);
  if (path.empty()) return false;
  make_folders(path.substr(0, path.rfind('/')));
  const std::string temporary = path + ".new";
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (!out) return false;
  bool written = true;
  for (const auto& [key, value] : settings) {
    // A line break inside a value would end its line early; such a value is not kept.
    if (value.find('\n') != std::string::npos) continue;
    written = std::fprintf(out, "%s %s\n", key.c_str(), value.c_str()) > 0 && written;
  }
  // fclose writes out what is still buffered, so a full disk may show only here. It stands first
  // in the condition so that the file is closed even after a failed write.
  if (std::fclose(out) != 0 || !written) {
    std::remove(temporary.c_str());
    return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}
