// SpetrDlg: the band table as 16 (Ss, Se) pairs. Each edit must hold a zig-zag position 0...63; a value outside
// that range is refused, not cut to its low byte, so that what the user typed is what the table would hold.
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

constexpr int kEdits = 32;
constexpr int kPositionChars = 2;
constexpr UINT kLastPosition = 63;

int8_t cTemp[kEdits];  // the table being edited

void show_table(HWND dialog, const int8_t (&table)[kEdits]) {
  for (int i = 0; i < kEdits; ++i) SetDlgItemInt(dialog, kIdBandFirst + i, static_cast<UINT>(table[i]), TRUE);
}

// The 32 edits into cTemp, checked as a band table; false after message 10007.
bool read_valid_table(HWND dialog) {
  for (int i = 0; i < kEdits; ++i) {
    BOOL translated = FALSE;
    const UINT value = GetDlgItemInt(dialog, kIdBandFirst + i, &translated, FALSE);
    if (!translated || value > kLastPosition) {
      MPError(kMsgBadBandTable);
      return false;
    }
    cTemp[i] = static_cast<int8_t>(value);
  }
  if (CheckBT(cTemp)) return true;
  MPError(kMsgBadBandTable);
  return false;
}

void load_table(HWND dialog) {
  uint8_t bytes[kBandFileBytes] = {};
  const TableRead read = read_table_file(dialog, kBandTableFile, bytes, sizeof bytes);
  if (read == TableRead::Cancelled) return;
  std::memcpy(cTemp, bytes, sizeof cTemp);
  if (read == TableRead::WrongSize || !CheckBT(cTemp)) {
    MPError(kMsgBadBandTable);
    return;
  }
  show_table(dialog, cTemp);
}

void save_table(HWND dialog) {
  if (!read_valid_table(dialog)) return;
  uint8_t bytes[kBandFileBytes];
  std::memcpy(bytes, cTemp, sizeof bytes);
  write_table_file(dialog, kBandTableFile, bytes, sizeof bytes);
}

void open_spectral(HWND dialog) {
  for (int i = 0; i < kEdits; ++i) SendDlgItemMessage(dialog, kIdBandFirst + i, EM_LIMITTEXT, kPositionChars, 0);
  show_table(dialog, Sptrm);
  Center_Dialog(dialog);
}

void on_command(HWND dialog, int id) {
  switch (id) {
    case kIdBandDefault: show_table(dialog, Def_Sptrm); break;
    case kIdBandClear: show_table(dialog, {}); break;
    case kIdBandLoad: load_table(dialog); break;
    case kIdBandSave: save_table(dialog); break;
    case IDOK:
      if (!read_valid_table(dialog)) break;
      std::memcpy(Sptrm, cTemp, sizeof Sptrm);
      EndDialog(dialog, 1);
      break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    default: break;
  }
}

BOOL CALLBACK SpetrDlg(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: open_spectral(dialog); return TRUE;
    case WM_COMMAND: on_command(dialog, static_cast<int>(wParam)); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

void Dlg_Spectral(HWND owner) { DialogBox(hInst, MAKEINTRESOURCE(kDlgSpectral), owner, SpetrDlg); }
