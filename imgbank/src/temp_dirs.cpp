// Temporary directories: library-start values, free space of an entry, and the choice loop around dialog 1028.
// An entry whose free space cannot be found is skipped as if it were full.
#include "temp_dirs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "gm_report.h"
#include "imgbank_testing.h"

TempDirTexts TempDir;

namespace {

std::function<int64_t(const char*)> free_space_override;
bool dialogs_allowed = true;

// The directories that were tried, as the user knows them, for the report that replaces the dialog.
std::string entries_tried() {
  std::string list;
  for (const char* entry : TempDir.szEntry) {
    if (entry[0] == '\0') continue;
    if (!list.empty()) list += ", ";
    list += entry;
  }
  return list;
}

void set_entry(int index, const std::string& text) {
  std::strncpy(TempDir.szEntry[index], text.c_str(), kTempDirSize - 1);
  TempDir.szEntry[index][kTempDirSize - 1] = '\0';
}

struct LibraryStart {
  LibraryStart() { reset_temp_dirs(); }
} library_start;

}  // namespace

void reset_temp_dirs() {
  std::string dir = "/tmp/";
  const char* env = std::getenv("TMPDIR");
  if (env && env[0] == '/' && std::strlen(env) + 2 <= kTempDirSize) {
    dir = env;
    if (dir.back() != '/') dir += '/';
  }
  set_entry(0, dir);
  set_entry(1, "");
  set_entry(2, "");
}

int64_t temp_dir_free_space(const char* dir) {
  if (free_space_override) return free_space_override(dir);
  // 0 also stands for a directory that cannot be examined; no block needs less than 200 bytes, so it never wins.
  return DirectoryFreeSpace(dir);
}

bool temp_dialogs_allowed() { return dialogs_allowed; }

void imgbank_without_dialogs() { dialogs_allowed = false; }

int ChooseTempDir(uint64_t need, char* out, size_t out_size, bool (&passed_over)[kTempDirEntries]) {
  for (;;) {
    for (int i = 0; i < kTempDirEntries; ++i) {
      const char* entry = TempDir.szEntry[i];
      if (entry[0] == '\0' || passed_over[i]) continue;
      int64_t free_bytes = temp_dir_free_space(entry);
      if (free_bytes >= 0 && (uint64_t)free_bytes >= need && std::strlen(entry) < out_size) {
        std::strcpy(out, entry);
        return i;
      }
    }
    if (!dialogs_allowed) {
      gm_report(kGmErrNoTempDir, entries_tried().c_str());
      return kTempDirReported;
    }
    if (open_temp_drive_dialog() != 1) return kTempDirCancelled;
    std::fill(std::begin(passed_over), std::end(passed_over), false);
  }
}

void imgbank_testing::set_free_space(std::function<int64_t(const char* dir)> probe) {
  free_space_override = std::move(probe);
}

void imgbank_testing::allow_temp_dialogs() { dialogs_allowed = true; }

void imgbank_testing::reset_temp_dirs() { ::reset_temp_dirs(); }

void imgbank_testing::set_temp_dir(int index, const char* dir) { set_entry(index, dir); }

const char* imgbank_testing::temp_dir(int index) { return TempDir.szEntry[index]; }
