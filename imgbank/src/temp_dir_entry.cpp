// Probing and completing directories typed in dialog 1028.
// The probe never touches a file that already exists: it picks a probe name that is free before creating it.
#include "temp_dir_entry.h"

#include <unistd.h>

#include <cstring>

#include "gm_report.h"
#include "temp_dirs.h"

namespace {

// Only the start of the text is tested, so ".cache" and "a/../b" are not caught here.
bool names_dot_component(const std::string& text) {
  return text == "." || text == ".." || text.rfind("./", 0) == 0 || text.rfind("../", 0) == 0;
}

bool file_exists(const std::string& name) {
  OFSTRUCT of;
  return OpenFile(name.c_str(), &of, OF_EXIST) != HFILE_ERROR;
}

// dir must not be empty, because back() is called on it; probe_typed_directory lets empty texts
// pass before coming here.
std::string free_probe_name(const std::string& dir) {
  std::string base = dir + (dir.back() == '/' ? "" : "/") + "TESTTEST";
  std::string name = base;
  // Tries TESTTEST, then TESTTEST.0, TESTTEST.1 and so on, because OF_CREATE would truncate a file
  // that already has the name.
  for (int n = 0; n < 1000 && file_exists(name); ++n) name = base + "." + std::to_string(n);
  return name;
}

std::string current_directory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
}

}  // namespace

bool probe_typed_directory(const char* typed) {
  std::string text(typed);
  if (text.empty()) return true;
  if (names_dot_component(text)) return false;
  std::string name = free_probe_name(text);
  OFSTRUCT of;
  HFILE file = OpenFile(name.c_str(), &of, OF_CREATE);
  if (file == HFILE_ERROR) return false;
  _lclose(file);
  OpenFile(name.c_str(), &of, OF_DELETE);
  return true;
}

std::string complete_temp_dir(const std::string& typed, const std::string& cwd) {
  if (typed.empty()) return typed;
  std::string full = typed;
  // "work" under "/home" becomes "/home/work/"; a cwd of "/" gets no second slash.
  if (typed[0] != '/') full = cwd + (!cwd.empty() && cwd.back() == '/' ? "" : "/") + typed;
  if (full.back() != '/') full += '/';
  // 255 characters still fit beside the NUL; a longer path is dropped and the text comes back as
  // typed, without completion.
  return full.size() < kTempDirSize ? full : typed;
}

bool accept_typed_directories(const char* text2, const char* text3) {
  // Both texts are probed before the loop below stores either, so a bad second text cannot leave
  // the first one half accepted.
  for (const char* text : {text2, text3}) {
    if (!probe_typed_directory(text)) {
      gm_report(kGmErrDirectory, text);
      return false;
    }
  }
  std::string cwd = current_directory();
  const char* texts[2] = {text2, text3};
  for (int i = 0; i < 2; ++i) {
    std::string stored(texts[i], strnlen(texts[i], kTypedDirMax));
    std::string completed = complete_temp_dir(stored, cwd);
    // Index 0 is skipped because it holds the system's directory. strncpy adds no NUL when it
    // fills its limit, hence the explicit one after it.
    std::strncpy(TempDir.szEntry[i + 1], completed.c_str(), kTempDirSize - 1);
    TempDir.szEntry[i + 1][kTempDirSize - 1] = '\0';
  }
  return true;
}
