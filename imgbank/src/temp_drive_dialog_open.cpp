// Opens dialog 1028 for the choice of a temporary directory, or answers from a test's script instead.
// A scripted OK goes through the same probing and completion as the dialog's OK button.
#include <cstddef>

#include "imgbank_testing.h"
#include "temp_dir_entry.h"
#include "temp_dirs.h"

int show_temp_drive_dialog();  // the real modal dialog; -1 when it cannot be shown

namespace {
bool scripted = false;
std::vector<std::optional<imgbank_testing::TypedDirs>> script;
size_t next_answer = 0;
int opened = 0;
}  // namespace

int open_temp_drive_dialog() {
  if (!scripted) return show_temp_drive_dialog();
  ++opened;
  // The dialog stays open after a refused text, so the script's next answer is the user's next try.
  while (next_answer < script.size()) {
    const std::optional<imgbank_testing::TypedDirs>& answer = script[next_answer++];
    if (!answer) return 0;
    if (accept_typed_directories(answer->text2.c_str(), answer->text3.c_str())) return 1;
  }
  return 0;
}

void imgbank_testing::script_temp_drive_dialog(std::vector<std::optional<TypedDirs>> answers) {
  scripted = true;
  script = std::move(answers);
  next_answer = 0;
  opened = 0;
}

int imgbank_testing::temp_drive_dialogs_opened() { return opened; }

void imgbank_testing::use_real_temp_drive_dialog() { scripted = false; }
