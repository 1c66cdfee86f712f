// The user's default source: one line in a per-user file, written whole through a temporary file so that a
// crash never leaves half a name.
#include "default_source.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::string config_folder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/tavrin";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/tavrin";
  return {};
}

std::string default_file() {
  const std::string folder = config_folder();
  return folder.empty() ? std::string() : folder + "/twain-source";
}

// mkdir -p for the one or two levels the configuration folder may lack.
void make_folders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  mkdir(folder.c_str(), 0700);
}

}  // namespace

std::string read_default_source() {
  const std::string file = default_file();
  if (file.empty()) return {};
  FILE* in = std::fopen(file.c_str(), "r");
  if (!in) return {};
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, in) != nullptr;
  std::fclose(in);
  if (!read) return {};
  std::string name(line);
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name;
}

bool write_default_source(const std::string& product_name) {
  const std::string file = default_file();
  if (file.empty()) return false;
  make_folders(config_folder());
  const std::string temporary = file + ".new";
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (!out) return false;
  const bool written = std::fprintf(out, "%s\n", product_name.c_str()) > 0;
  if (std::fclose(out) != 0 || !written) {
    std::remove(temporary.c_str());
    return false;
  }
  return std::rename(temporary.c_str(), file.c_str()) == 0;
}
