// MPError: every message of the program, looked up by number and shown in a message box styled by its code.
// The formatted text may be longer than the box's buffer (file names); it is cut, never written past.
#include "message.h"

#include <cstdarg>
#include <cstring>

namespace {

constexpr int kFormatSize = 128;  // one message string, style code included
constexpr int kTextSize = 256;    // the text shown in the box
constexpr int kStyleCodeLength = 3;
constexpr UINT kCaptionString = 19;

bool is_one_of(char letter, const char* letters) {
  return letter != '\0' && std::strchr(letters, letter) != nullptr;
}

UINT icon_style(char letter) {
  switch (letter) {
    case 'E':
    case 'e':
      return MB_ICONEXCLAMATION;
    case 'H':
    case 'h':
      return MB_ICONHAND;
    case 'Q':
    case 'q':
      return MB_ICONQUESTION;
    default:
      return MB_ICONASTERISK;
  }
}

UINT button_style(char letter) {
  switch (letter) {
    case 'C':
    case 'c':
      return MB_OKCANCEL;
    case 'Y':
    case 'y':
      return MB_YESNO;
    case 'N':
    case 'n':
      return MB_YESNOCANCEL;
    case 'R':
    case 'r':
      return MB_RETRYCANCEL;
    case 'A':
    case 'a':
      return MB_ABORTRETRYIGNORE;
    default:
      return MB_OK;
  }
}

UINT modality_style(char letter) {
  switch (letter) {
    case 'S':
    case 's':
      return MB_SYSTEMMODAL;
    case 'T':
    case 't':
      return MB_TASKMODAL;
    default:
      return MB_APPLMODAL;
  }
}

}  // namespace

UINT message_box_style(const char code[3]) {
  // Only the lowercase forms of the known letters move the default button: a lowercase icon letter alone
  // makes it button 2, together with a lowercase button letter button 3 (the last button of every set of
  // three); a lowercase button letter alone leaves button 1.
  int default_counter = 0;
  if (is_one_of(code[0], "ehqi")) default_counter += 2;
  if (is_one_of(code[1], "ocynra")) default_counter += 1;
  const UINT default_button = default_counter == 2   ? MB_DEFBUTTON2
                              : default_counter == 3 ? MB_DEFBUTTON3
                                                     : MB_DEFBUTTON1;
  return icon_style(code[0]) | button_style(code[1]) | default_button | modality_style(code[2]);
}

extern "C" int MPError(int id, ...) {
  // Zero-filled so that a missing or short string reads as an empty text with the plain information style.
  char format[kFormatSize] = {};
  LoadString(hInst, id, format, kFormatSize);

  char text[kTextSize];
  va_list args;
  va_start(args, id);
  wvnsprintf(text, kTextSize, format + kStyleCodeLength, args);
  va_end(args);

  const UINT style = message_box_style(format);
  LoadString(hInst, kCaptionString, format, kFormatSize);
  return MessageBox(hwndFrame, text, format, style);
}
