// The item helpers of dialogs: finding a control by id, its text and number, messages to it, and check marks.
// GetDlgItemInt follows the classic parse: optional blanks, an optional '-' when signed, digits, nothing else.
#include <cctype>
#include <cstdio>
#include <string>

#include "user/control_common.h"

extern "C" {

// Only direct children are searched, in z-order, so the first of several with the same id is
// found. The id is cut to 16 bits: -1 finds a control numbered 65535.
HWND GetDlgItem(HWND dialog, int id) {
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (GetDlgCtrlID(h) == static_cast<WORD>(id)) return h;
  return 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  if (const HWND item = GetDlgItem(dialog, id)) SetWindowText(item, text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Emptied first, so a missing control still leaves a valid string.
  buffer[0] = 0;
  const HWND item = GetDlgItem(dialog, id);
  return item ? GetWindowText(item, buffer, size) : 0;
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
  char text[16];
  // Only the low 16 bits count: 65535 is written as -1 when signed and as 65535 otherwise.
  if (is_signed) std::snprintf(text, sizeof text, "%d", static_cast<int16_t>(value));
  else std::snprintf(text, sizeof text, "%u", static_cast<WORD>(value));
  SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
  // Zero is also a valid number, so only this flag tells it from a failure. It turns TRUE after
  // every check has passed.
  if (translated) *translated = FALSE;
  char text[64];
  if (!GetDlgItem(dialog, id)) return 0;
  GetDlgItemText(dialog, id, text, sizeof text);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (is_signed && *p == '-') {
    negative = true;
    ++p;
  }
  // At least one digit must follow directly, so "-", "- 5" and, when unsigned, "-5" all fail.
  if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
  long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    value = value * 10 + (*p - '0');
    // Checking after every digit also keeps a long row of digits from overflowing value.
    if (value > 65535) return 0;  // beyond what the 16-bit answer can hold
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p) return 0;
  if (negative) value = -value;
  // The sign is applied first, so -32768 passes, while a signed 40000 got through the loop and is
  // refused here.
  if (is_signed ? (value < -32768 || value > 32767) : value > 65535) return 0;
  if (translated) *translated = TRUE;
  return is_signed ? static_cast<UINT>(static_cast<int>(value)) : static_cast<UINT>(value);
}

// A missing control gives 0, which looks the same as a control answering 0.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  const HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, msg, wParam, lParam) : 0;
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id) {
  const HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the range are included. Every control in it is set, so a check outside the range
// clears them all.
void CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(h);
    if (id >= first && id <= last) SendMessage(h, BM_SETCHECK, id == check ? 1 : 0, 0);
  }
}

}  // extern "C"
