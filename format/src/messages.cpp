// The library's string resources and its message box; texts name the file the user chose.
// A text is cut to fit its buffer rather than overrun it, however long the path is.
#include "messages.h"

#include <cstdio>

namespace format {

// Entries are found by id, so their order here is free. A text shown through report() may hold one
// %s at most, since a single path is passed for it, and a literal percent sign would have to be
// doubled.
const ResourceString kFormatStrings[] = {
    {kStrCaption, "Picture File"},
    {kStrCannotOpen, "Can't open the file '%s'."},
    {kStrNotPicture, "'%s' is not a TIFF, TARGA, bitmap, PC Paintbrush or GIF file."},
    {kStrMalformed, "'%s' is damaged or incomplete and can't be read."},
    {kStrUnsupported, "'%s' holds a kind of picture that can't be read."},
    {kStrTooLarge, "The picture in '%s' is too large to be opened."},
    {kStrNoMemory, "There is not enough memory for '%s'."},
    {kStrReadError, "Reading '%s' failed."},
    {kStrWriteError, "Can't write the file '%s'. The disk may be full or the directory not writable."},
    {kStrCannotSave, "This picture can't be saved as '%s' in the chosen file type."},
    {kStrReading, "Reading picture file"},
    {kStrWriting, "Writing picture file"},
};
const size_t kFormatStringCount = sizeof kFormatStrings / sizeof kFormatStrings[0];

// A linear search that returns a pointer to a string literal, so the result stays valid for the
// whole run and StatusMeter can send it by pointer.
const char* format_text(WORD id) {
  for (const ResourceString& s : kFormatStrings)
    if (s.id == id) return s.text;
  return "";
}

void report(HWND owner, WORD string_id, const char* path) {
  char text[512];
  // The table text itself is the format string. READ_IMAGEFILE and WRITE_IMAGEFILE may pass a null
  // path on, and it becomes "" here because %s must not be given null.
  std::snprintf(text, sizeof text, format_text(string_id), path ? path : "");
  MessageBox(owner, text, format_text(kStrCaption), MB_OK | MB_ICONEXCLAMATION);
}

void report_failure(HWND owner, Status status, const char* path) {
  // There is no default case, so a Status value added later shows nothing until it gets a line
  // here.
  switch (status) {
    case Status::kOk:
    case Status::kAborted:
    case Status::kReported: return;
    case Status::kMalformed: return report(owner, kStrMalformed, path);
    case Status::kUnsupported: return report(owner, kStrUnsupported, path);
    case Status::kTooLarge: return report(owner, kStrTooLarge, path);
    case Status::kNoMemory: return report(owner, kStrNoMemory, path);
    case Status::kReadError: return report(owner, kStrReadError, path);
    case Status::kWriteError: return report(owner, kStrWriteError, path);
    case Status::kCannotSave: return report(owner, kStrCannotSave, path);
  }
}

}  // namespace format
