// The library's own texts (its string resources) and the one place that shows a failure to the user.
// Every failure is shown once, at the place that knows it; an Esc abort and an error the image store already
// reported are shown by nobody.
#pragma once

#include "module.h"
#include "picture.h"
#include "windows.h"

namespace format {

enum FormatString : WORD {
  kStrCaption = 1,
  kStrCannotOpen = 2,
  kStrNotPicture = 3,
  kStrMalformed = 4,
  kStrUnsupported = 5,
  kStrTooLarge = 6,
  kStrNoMemory = 7,
  kStrReadError = 8,
  kStrWriteError = 9,
  kStrCannotSave = 10,
  kStrReading = 11,
  kStrWriting = 12,
};

extern const ResourceString kFormatStrings[];
extern const size_t kFormatStringCount;

// The text of one of the library's strings ("" when the number is unknown).
const char* format_text(WORD id);

// Shows the message that belongs to a failure, naming the file; does nothing for kOk, kAborted and kReported.
void report_failure(HWND owner, Status status, const char* path);
void report(HWND owner, WORD string_id, const char* path);

}  // namespace format
