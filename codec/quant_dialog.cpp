// QuantDlg: the user's luminance and chrominance tables as two grids of 64 edits. Nothing reaches Lun and Chr
// until OK finds every one of the 128 values a number within 1...255.
#include <cstring>

#include "GBLDATA.h"
#include "center_dialog.h"
#include "dialog_ids.h"
#include "message.h"
#include "option_dialogs.h"
#include "options.h"
#include "table_file_dialogs.h"
#include "table_file_format.h"

namespace {

// Runs the modal editor for two 64-entry quantisation tables, with buttons to reset, load, save
// and scale each one. The edit controls hold the working state, while nTemp and nTemp1 are scratch
// copies refilled from the edits or a file whenever an action needs numbers. QuantDlg hands
// commands to on_command, which picks the control set and array for helpers shared by both tables.
// Lun and Chr are read once on opening and written only by on_ok.
constexpr int kValueChars = 3;
constexpr int kValueMin = 1;
constexpr int kValueMax = 255;

// Cells are addressed as first_cell + k, so the 64 edit ids of a table must be consecutive and in
// table order.
struct TableControls {
  int first_cell, multiplier, addend;
};
constexpr TableControls kLuminance = {kIdLuminance, kIdLumMultiplier, kIdLumAddend};
constexpr TableControls kChrominance = {kIdChrominance, kIdChrMultiplier, kIdChrAddend};

// Opening the dialog and the default buttons fill the edits without touching these two arrays, so
// their contents may be stale: read the edits before using them.
int16_t nTemp[64];   // luminance as read from or shown in the edits
int16_t nTemp1[64];  // chrominance

void show_table(HWND dialog, const TableControls& table, const int16_t (&values)[64]) {
  for (int k = 0; k < 64; ++k) SetDlgItemInt(dialog, table.first_cell + k, static_cast<UINT>(values[k]), TRUE);
}

void show_bytes(HWND dialog, const TableControls& table, const uint8_t* bytes) {
  int16_t values[64];
  for (int k = 0; k < 64; ++k) values[k] = bytes[k];
  show_table(dialog, table, values);
}

// A failed conversion still stores a number in value; only the return value tells a typed 0 from
// an empty or non-numeric edit.
bool read_number(HWND dialog, int id, int16_t& value) {
  BOOL translated = FALSE;
  value = static_cast<int16_t>(GetDlgItemInt(dialog, id, &translated, TRUE));
  return translated;
}

// The 64 edits of a table as numbers; false when one is not a number.
bool read_table(HWND dialog, const TableControls& table, int16_t (&values)[64]) {
  // Stops at the first bad edit, leaving the entries before it overwritten and those after it as
  // they were.
  for (int k = 0; k < 64; ++k)
    if (!read_number(dialog, table.first_cell + k, values[k])) return false;
  return true;
}

// CheckQT runs only after all 64 edits were read, so it never judges a half-filled array.
bool read_valid_table(HWND dialog, const TableControls& table, int16_t (&values)[64]) {
  if (read_table(dialog, table, values) && CheckQT(values)) return true;
  MPError(kMsgBadQuantValue);
  return false;
}

// Replaces the edits only when the file has the right size and its values pass; a rejected file
// leaves them alone but has already overwritten the scratch array.
void load_table(HWND dialog, const TableControls& table, int16_t (&values)[64]) {
  // Decoding comes before the size is judged, so the buffer starts zeroed to give it defined bytes
  // even where the file filled none.
  uint8_t bytes[kQuantFileBytes] = {};
  const TableRead read = read_table_file(dialog, kQuantTableFile, bytes, sizeof bytes);
  if (read == TableRead::Cancelled) return;
  decode_quant_file(bytes, values);
  if (read == TableRead::WrongSize || !CheckQT(values)) {
    MPError(kMsgBadQuantValue);
    return;
  }
  show_table(dialog, table, values);
}

void save_table(HWND dialog, const TableControls& table, int16_t (&values)[64]) {
  if (!read_valid_table(dialog, table, values)) return;
  uint8_t bytes[kQuantFileBytes];
  encode_quant_file(values, bytes);
  write_table_file(dialog, kQuantTableFile, bytes, sizeof bytes);
}

// The cells need only be numbers here, not valid entries, because the result is clamped into
// range.
void scale_table(HWND dialog, const TableControls& table, int16_t (&values)[64]) {
  int16_t multiplier = 0, addend = 0;
  if (!read_number(dialog, table.multiplier, multiplier) || !read_number(dialog, table.addend, addend) ||
      !read_table(dialog, table, values)) {
    MPError(kMsgBadQuantValue);
    return;
  }
  for (int16_t& value : values) {
    // Computed in int and clamped before narrowing, since 999 * 999 exceeds 16 bits. With
    // multiplier 2 and addend 5, 16 becomes 37 and 200 becomes 405, stored as 255.
    const int scaled = value * multiplier + addend;
    value = static_cast<int16_t>(scaled < kValueMin ? kValueMin : scaled > kValueMax ? kValueMax : scaled);
  }
  show_table(dialog, table, values);
}

void open_quant(HWND dialog) {
  for (const TableControls* table : {&kLuminance, &kChrominance}) {
    // Three characters still admit -99 or 999, so the limit does not replace the range check.
    for (int k = 0; k < 64; ++k) SendDlgItemMessage(dialog, table->first_cell + k, EM_LIMITTEXT, kValueChars, 0);
    SendDlgItemMessage(dialog, table->multiplier, EM_LIMITTEXT, kValueChars, 0);
    SendDlgItemMessage(dialog, table->addend, EM_LIMITTEXT, kValueChars, 0);
    // Multiplier 1 and addend 0 make an untouched scale leave valid entries as they are.
    SetDlgItemInt(dialog, table->multiplier, 1, TRUE);
    SetDlgItemInt(dialog, table->addend, 0, TRUE);
  }
  show_bytes(dialog, kLuminance, Lun);
  show_bytes(dialog, kChrominance, Chr);
  Center_Dialog(dialog);
}

// Both tables are checked before either is copied, so a bad chrominance value also leaves Lun
// unchanged and the dialog open.
void on_ok(HWND dialog) {
  if (!read_valid_table(dialog, kLuminance, nTemp) || !read_valid_table(dialog, kChrominance, nTemp1)) return;
  for (int k = 0; k < 64; ++k) {
    Lun[k] = static_cast<uint8_t>(nTemp[k]);
    Chr[k] = static_cast<uint8_t>(nTemp1[k]);
  }
  EndDialog(dialog, 1);
}

void on_command(HWND dialog, int id) {
  switch (id) {
    case kIdLumDefault: show_bytes(dialog, kLuminance, Def_Lun); break;
    case kIdChrDefault: show_bytes(dialog, kChrominance, Def_Chr); break;
    case kIdLumLoad: load_table(dialog, kLuminance, nTemp); break;
    case kIdChrLoad: load_table(dialog, kChrominance, nTemp1); break;
    case kIdLumSave: save_table(dialog, kLuminance, nTemp); break;
    case kIdChrSave: save_table(dialog, kChrominance, nTemp1); break;
    case kIdLumScale: scale_table(dialog, kLuminance, nTemp); break;
    case kIdChrScale: scale_table(dialog, kChrominance, nTemp1); break;
    case IDOK: on_ok(dialog); break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    default: break;
  }
}

// The whole wParam serves as the command id, so a notification with a code in its high word
// matches no case.
BOOL CALLBACK QuantDlg(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: open_quant(dialog); return TRUE;
    case WM_COMMAND: on_command(dialog, static_cast<int>(wParam)); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// The dialog's result is dropped; a caller sees the outcome only in Lun and Chr.
void Dlg_Quant(HWND owner) { DialogBox(hInst, MAKEINTRESOURCE(kDlgQuant), owner, QuantDlg); }
