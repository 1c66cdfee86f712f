// The three temporary directories and the choice among them by free space, with dialog 1028 as the last resort.
// Entry 1 is the system's temporary directory and never changes; entries 2 and 3 change only by OK in the dialog.
#pragma once

#include <cstdint>

#include "imgbank.h"

constexpr size_t kTempDirSize = 256;  // a completed entry and its trailing '/' fit with room for the NUL
constexpr size_t kTypedDirMax = 62;   // characters taken from each edit of the dialog
constexpr WORD kTypedDirLimit = 63;   // characters each edit accepts

struct TempDirTexts {
  char szEntry[3][kTempDirSize];
};
extern TempDirTexts TempDir;

// Sets the library-start values: entry 1 = $TMPDIR (or /tmp/) ending in '/', entries 2 and 3 empty.
void reset_temp_dirs();

constexpr int kTempDirEntries = 3;
constexpr int kTempDirCancelled = -1;  // the user cancelled dialog 1028, or it could not be shown
constexpr int kTempDirReported = -2;   // no dialog may be shown here: error 4104 has been reported

// Copies to `out` the first entry whose file system has at least `need` bytes free and that the caller has not
// passed over, opening dialog 1028 while none has (an OK there makes every entry a candidate again); returns the
// entry's index 0..2, kTempDirCancelled or kTempDirReported.
int ChooseTempDir(uint64_t need, char* out, size_t out_size, bool (&passed_over)[kTempDirEntries]);

// False after imgbank_without_dialogs: a full or unusable directory is then reported instead of asked about.
bool temp_dialogs_allowed();

// Free bytes of the file system holding `dir`, or -1 when it cannot be found (the entry is unusable).
int64_t temp_dir_free_space(const char* dir);

// Shows dialog 1028 over the current entries: 1 = OK (entries updated), 0 = Cancel, -1 = it could not be shown.
int open_temp_drive_dialog();
