// Hooks that tests use to drive the image store: faked free space, scripted answers of dialog 1028, entries.
// Never used by the library's callers; the real dialog and statvfs are used when no hook is set.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "imgbank.h"

namespace imgbank_testing {

// Free bytes per directory; -1 = cannot be found. An empty function restores the real file-system query.
void set_free_space(std::function<int64_t(const char* dir)> probe);

// What the user types in the two edits before pressing OK; std::nullopt presses Cancel.
struct TypedDirs {
  std::string text2;
  std::string text3;
};
// Dialog 1028 answers from this script, one answer per OK or Cancel; an exhausted script cancels.
void script_temp_drive_dialog(std::vector<std::optional<TypedDirs>> answers);
// How often dialog 1028 was opened since the last script was set.
int temp_drive_dialogs_opened();
// Drops the script: dialog 1028 is asked of the system layer again.
void use_real_temp_drive_dialog();

void reset_temp_dirs();
void set_temp_dir(int index, const char* dir);  // index 0..2 = entries 1..3
const char* temp_dir(int index);

// Undoes imgbank_without_dialogs: dialog 1028 (or its script) answers again.
void allow_temp_dialogs();

// Reserving space for a temporary file fails in every directory whose name begins with `dir` ("" or null: none).
void fail_reservations_in(const char* dir);

// The full name of a file block's temporary file, or "" for any other handle.
std::string temp_file_name(DWORD handle);

}  // namespace imgbank_testing
