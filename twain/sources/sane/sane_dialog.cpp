// The SANE source's dialog. During a transfer the source reads the scanner inside the program's request, so the
// dialog is kept alive from there: its messages are handled, paints go everywhere, other input waits.
#include "sane_dialog.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "centre_over_owner.h"
#include "sane_source.h"

namespace {

// Runs one modeless dialog around a scan, with its state in the single g_dialog. open_sane_dialog
// stores the devices and settings there before it creates the window, and WM_INITDIALOG fills the
// fields from them. Scan checks the fields, hands them to sane_scan and marks a transfer as
// running. From then on the transfer calls sane_transfer_progress, which handles waiting messages
// and reports whether Cancel was pressed. sane_dialog_ready ends that phase and enables Scan
// again.
constexpr DWORD kVisible = WS_VISIBLE;
// The order matters: Tab follows it, and the mnemonic of a label moves the focus to the control
// listed after it.
const DialogItemTemplate kItems[] = {
    {"&Scanner:", 0, "STATIC", kVisible | SS_LEFT, 6, 8, 40, 8},
    {"", kSaneDevice, "COMBOBOX", kVisible | WS_TABSTOP | CBS_DROPDOWNLIST, 50, 6, 150, 60},
    {"&Mode:", 0, "STATIC", kVisible | SS_LEFT, 6, 24, 40, 8},
    {"", kSaneMode, "COMBOBOX", kVisible | WS_TABSTOP | CBS_DROPDOWNLIST, 50, 22, 52, 50},
    {"&Resolution (dpi):", 0, "STATIC", kVisible | SS_LEFT, 108, 24, 68, 8},
    {"", kSaneDpi, "EDIT", kVisible | WS_BORDER | WS_TABSTOP, 176, 22, 24, 12},
    {"Area in mm, empty for all:", 0, "STATIC", kVisible | SS_LEFT, 6, 40, 120, 8},
    {"&Left:", 0, "STATIC", kVisible | SS_LEFT, 6, 54, 18, 8},
    {"", kSaneLeft, "EDIT", kVisible | WS_BORDER | WS_TABSTOP, 24, 52, 22, 12},
    {"&Top:", 0, "STATIC", kVisible | SS_LEFT, 50, 54, 18, 8},
    {"", kSaneTop, "EDIT", kVisible | WS_BORDER | WS_TABSTOP, 70, 52, 22, 12},
    {"&Width:", 0, "STATIC", kVisible | SS_LEFT, 96, 54, 24, 8},
    {"", kSaneWidth, "EDIT", kVisible | WS_BORDER | WS_TABSTOP, 120, 52, 22, 12},
    {"&Height:", 0, "STATIC", kVisible | SS_LEFT, 148, 54, 28, 8},
    {"", kSaneHeight, "EDIT", kVisible | WS_BORDER | WS_TABSTOP, 176, 52, 24, 12},
    {"", kSaneProgress, "STATIC", kVisible | SS_LEFT, 6, 70, 194, 8},
    {"S&can", IDOK, "BUTTON", kVisible | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 208, 6, 44, 14},
    {"Cancel", IDCANCEL, "BUTTON", kVisible | WS_TABSTOP | BS_PUSHBUTTON, 208, 24, 44, 14},
};
const DialogTemplate kDialog = {WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 60, 40, 258, 84, "SANE Scanner",
                                "Helv", 8, kItems, std::size(kItems)};

// In the order of SaneMode's values, because the list position is cast to SaneMode and back: 0
// colour, 1 grey, 2 lineart.
constexpr UINT kModeNames[] = {kStrColour, kStrGrey, kStrLineart};
constexpr DWORD kProgressInterval = 50;  // ms between looks at the dialog during a transfer

// The dialog is modeless, but the source has only one.
struct SaneDialogState {
  // Borrowed from the caller of open_sane_dialog. The vector must outlive the dialog and keep its
  // order, since a position in the device list is used as an index into it.
  const std::vector<SaneDevice>* devices = nullptr;
  SaneSettings shown;
  // Set once sane_scan succeeds, cleared by sane_dialog_ready and close_sane_dialog. It decides
  // what Cancel means.
  bool transferring = false;
  // Stays set until the next successful Scan or a newly opened dialog, so progress calls keep
  // answering false after one press.
  bool cancel_requested = false;
  DWORD last_look = 0;
};
SaneDialogState g_dialog;

std::string load_text(UINT id) {
  char text[256];
  LoadString(sane_instance(), id, text, sizeof text);
  return text;
}

// Zero becomes an empty field, the form in which read_millimetres takes it back; for width and
// height it means as far as the scanner reaches.
void set_number(HWND dialog, int id, int value) {
  if (value) SetDlgItemInt(dialog, id, static_cast<UINT>(value), FALSE);
  else SetDlgItemText(dialog, id, "");
}

void show_settings(HWND dialog) {
  // The first device stays chosen when the saved one is not in the list.
  int chosen = 0;
  for (size_t i = 0; i < g_dialog.devices->size(); ++i) {
    const SaneDevice& device = (*g_dialog.devices)[i];
    // The list is not sorted, so positions equal vector indexes. The combo box keeps its own copy
    // of the text.
    SendDlgItemMessage(dialog, kSaneDevice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(device.label.c_str()));
    if (device.name == g_dialog.shown.device) chosen = static_cast<int>(i);
  }
  SendDlgItemMessage(dialog, kSaneDevice, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  for (UINT name : kModeNames) {
    SendDlgItemMessage(dialog, kSaneMode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(load_text(name).c_str()));
  }
  SendDlgItemMessage(dialog, kSaneMode, CB_SETCURSEL, static_cast<WPARAM>(g_dialog.shown.mode), 0);
  SetDlgItemInt(dialog, kSaneDpi, static_cast<UINT>(g_dialog.shown.dpi), FALSE);
  SetDlgItemInt(dialog, kSaneLeft, static_cast<UINT>(g_dialog.shown.left_mm), FALSE);
  SetDlgItemInt(dialog, kSaneTop, static_cast<UINT>(g_dialog.shown.top_mm), FALSE);
  set_number(dialog, kSaneWidth, g_dialog.shown.width_mm);
  set_number(dialog, kSaneHeight, g_dialog.shown.height_mm);
  // Without a device there is nothing to scan, so Scan is disabled; Cancel still works.
  if (g_dialog.devices->empty()) {
    SetDlgItemText(dialog, kSaneProgress, load_text(kStrNoScanner).c_str());
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  }
}

void complain(HWND dialog, UINT message) {
  MessageBox(dialog, load_text(message).c_str(), "SANE Scanner", MB_OK | MB_ICONEXCLAMATION);
}

// A millimetre field: empty reads as 0; false for anything but a whole number up to 10 000.
bool read_millimetres(HWND dialog, int id, int* value) {
  char text[32];
  GetDlgItemText(dialog, id, text, sizeof text);
  // Tested apart, because GetDlgItemInt reports an empty field as a failure.
  if (text[0] == '\0') {
    *value = 0;
    return true;
  }
  BOOL read = FALSE;
  *value = static_cast<int>(GetDlgItemInt(dialog, id, &read, FALSE));
  return read && *value <= 10000;
}

// Returns 0 when all fields are good, else the string id of the first problem; the ids start at 1,
// so 0 is free. After a problem `settings` may be partly filled and must not be used.
UINT read_settings(HWND dialog, SaneSettings* settings) {
  const LRESULT device = SendDlgItemMessage(dialog, kSaneDevice, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives a negative value when nothing is selected.
  if (device < 0 || static_cast<size_t>(device) >= g_dialog.devices->size()) return kStrNoScanner;
  settings->device = (*g_dialog.devices)[static_cast<size_t>(device)].name;
  const LRESULT mode = SendDlgItemMessage(dialog, kSaneMode, CB_GETCURSEL, 0, 0);
  settings->mode = mode >= 0 && mode <= 2 ? static_cast<SaneMode>(mode) : SaneMode::Colour;
  BOOL read = FALSE;
  settings->dpi = static_cast<int>(GetDlgItemInt(dialog, kSaneDpi, &read, FALSE));
  if (!read || settings->dpi < 1 || settings->dpi > 9600) return kStrBadDpi;
  if (!read_millimetres(dialog, kSaneLeft, &settings->left_mm) || !read_millimetres(dialog, kSaneTop, &settings->top_mm) ||
      !read_millimetres(dialog, kSaneWidth, &settings->width_mm) ||
      !read_millimetres(dialog, kSaneHeight, &settings->height_mm)) {
    return kStrBadArea;
  }
  return 0;
}

void scan(HWND dialog) {
  SaneSettings settings;
  if (const UINT problem = read_settings(dialog, &settings)) {
    complain(dialog, problem);
    return;
  }
  g_dialog.shown = settings;
  const SANE_Status status = sane_scan(settings);
  // A failed start leaves `transferring` false and Scan enabled, so the user can correct something
  // and try again.
  if (status != SANE_STATUS_GOOD) {
    explain_sane_status(dialog, status);
    return;
  }
  // A Cancel left over from an earlier transfer would otherwise stop this one at its first
  // progress call.
  g_dialog.cancel_requested = false;
  g_dialog.transferring = true;
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
}

// During a transfer the source is busy inside the program's request, so the wish is just noted and
// sane_transfer_progress passes it on. Otherwise the source is asked to close.
void cancel() {
  if (g_dialog.transferring) g_dialog.cancel_requested = true;
  else sane_close_request();
}

BOOL CALLBACK SaneSourceDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      centre_over_owner(dialog);
      show_settings(dialog);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) scan(dialog);
      else if (wParam == IDCANCEL) cancel();
      return TRUE;
    // The window is not destroyed here; close_sane_dialog does that.
    case WM_CLOSE: cancel(); return TRUE;
    default: return FALSE;
  }
}

UINT text_of_status(SANE_Status status) {
  switch (status) {
    case SANE_STATUS_UNSUPPORTED: return kStrUnsupported;
    case SANE_STATUS_CANCELLED: return kStrCancelled;
    case SANE_STATUS_DEVICE_BUSY: return kStrBusy;
    case SANE_STATUS_INVAL: return kStrInvalid;
    case SANE_STATUS_JAMMED: return kStrJammed;
    case SANE_STATUS_NO_DOCS: return kStrNoDocs;
    case SANE_STATUS_COVER_OPEN: return kStrCoverOpen;
    case SANE_STATUS_IO_ERROR: return kStrIoError;
    case SANE_STATUS_NO_MEM: return kStrNoMemory;
    case SANE_STATUS_ACCESS_DENIED: return kStrDenied;
    default: return kStrScannerFailed;
  }
}

// Messages for an edit field or button carry that control's handle, not the dialog's.
bool belongs_to(HWND dialog, HWND hwnd) { return hwnd == dialog || IsChild(dialog, hwnd); }

bool is_input(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

}  // namespace

HWND open_sane_dialog(HINSTANCE instance, HWND owner, const std::vector<SaneDevice>& devices,
                      const SaneSettings& settings) {
  // Must come before the creation, which runs WM_INITDIALOG before it returns. It also resets the
  // flags of an earlier dialog.
  g_dialog = SaneDialogState{&devices, settings};
  return CreateDialogIndirectParam(instance, &kDialog, owner, SaneSourceDlgProc, 0);
}

void close_sane_dialog(HWND dialog) {
  if (IsWindow(dialog)) DestroyWindow(dialog);
  g_dialog.transferring = false;
}

void sane_dialog_ready(HWND dialog) {
  g_dialog.transferring = false;
  if (!IsWindow(dialog)) return;
  EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
  SetDlgItemText(dialog, kSaneProgress, "");
}

void explain_sane_status(HWND dialog, SANE_Status status) { complain(dialog, text_of_status(status)); }

void note_sane_status(HWND dialog, SANE_Status status) {
  if (IsWindow(dialog)) SetDlgItemText(dialog, kSaneProgress, load_text(text_of_status(status)).c_str());
}

bool sane_transfer_progress(HWND dialog, int rows_done, int rows_total, bool now) {
  // Without a dialog nobody can cancel, so the transfer goes on.
  if (!IsWindow(dialog)) return true;
  const DWORD ticks = GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms,
  // still under 50.
  if (!now && ticks - g_dialog.last_look < kProgressInterval) return !g_dialog.cancel_requested;
  g_dialog.last_look = ticks;
  char text[64];
  wsprintf(text, load_text(kStrScanning).c_str(), rows_total > 0 ? rows_done * 100 / rows_total : 0);
  SetDlgItemText(dialog, kSaneProgress, text);
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // PeekMessage has removed the quit message, so it is posted again. The loop must end here,
      // or it would fetch the same message forever.
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the program's own loop, once the transfer is over
      break;
    }
    // IsDialogMessage handles Tab, Esc and Enter and dispatches the rest itself. Input for other
    // windows is not dispatched, which keeps the program from acting on it in the middle of its
    // request.
    if (belongs_to(dialog, msg.hwnd)) IsDialogMessage(dialog, &msg);
    else if (!is_input(msg.message)) DispatchMessage(&msg);
  }
  // Read after the loop, so a Cancel handled just now already counts.
  return !g_dialog.cancel_requested;
}
