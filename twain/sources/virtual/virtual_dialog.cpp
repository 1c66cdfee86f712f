// The virtual source's dialog. It stays up while the program runs its own loop, so every input reaches it through
// the program's event triplet; it only reads its fields when Scan is pressed.
#include "virtual_dialog.h"

#include <cstdlib>

#include "centre_over_owner.h"
#include "virtual_source.h"

namespace {

// Lays out and runs the modeless window in which the user chooses a picture and starts a scan.
// Opening it copies the settings to g_shown, from which WM_INITDIALOG fills the controls. Scan
// reads the controls back, checks them and passes them to virtual_scan; when a picture is made,
// the Scan button stays disabled until virtual_dialog_ready. Cancel and the close box only ask for
// the source to be closed, and the window itself goes when close_virtual_dialog is called.
constexpr DWORD kVisible = WS_VISIBLE;
const DialogItemTemplate kItems[] = {
    {"&Picture:", 0, "STATIC", kVisible | SS_LEFT, 6, 8, 50, 8},
    {"", kVirtualKind, "COMBOBOX", kVisible | WS_TABSTOP | CBS_DROPDOWNLIST, 60, 6, 110, 60},
    {"&File:", 0, "STATIC", kVisible | SS_LEFT, 6, 24, 50, 8},
    {"", kVirtualFile, "EDIT", kVisible | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 22, 110, 12},
    {"&Width:", 0, "STATIC", kVisible | SS_LEFT, 6, 40, 50, 8},
    {"", kVirtualWidth, "EDIT", kVisible | WS_BORDER | WS_TABSTOP, 60, 38, 36, 12},
    {"&Height:", 0, "STATIC", kVisible | SS_LEFT, 100, 40, 30, 8},
    {"", kVirtualHeight, "EDIT", kVisible | WS_BORDER | WS_TABSTOP, 134, 38, 36, 12},
    {"&Resolution (dpi):", 0, "STATIC", kVisible | SS_LEFT, 6, 56, 100, 8},
    {"", kVirtualDpi, "EDIT", kVisible | WS_BORDER | WS_TABSTOP, 134, 54, 36, 12},
    {"&Bits per pixel:", 0, "STATIC", kVisible | SS_LEFT, 6, 72, 100, 8},
    {"", kVirtualBits, "COMBOBOX", kVisible | WS_TABSTOP | CBS_DROPDOWNLIST, 134, 70, 36, 60},
    {"Report &unknown size", kVirtualUnknownSize, "BUTTON", kVisible | WS_TABSTOP | BS_AUTOCHECKBOX, 6, 88, 120, 10},
    {"&Scan", IDOK, "BUTTON", kVisible | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 180, 6, 44, 14},
    {"Cancel", IDCANCEL, "BUTTON", kVisible | WS_TABSTOP | BS_PUSHBUTTON, 180, 24, 44, 14},
};
const DialogTemplate kDialog = {WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 60, 40, 230, 104, nullptr, "Helv",
                                8, kItems, std::size(kItems)};

// The position in this list is the position in the depth box: show_settings adds the entries in
// this order and read_settings uses the selected index to look the depth up again.
constexpr int kDepths[] = {1, 4, 8, 24};
// The order must follow PictureKind, because the selected index is cast straight to it: entry 2 is
// Pattern in both.
constexpr UINT kKindNames[] = {kStrTestCard, kStrGreyRamp, kStrPattern, kStrPictureFile};

// The settings shown when the dialog opens; the dialog is modeless but the source has only one.
VirtualSettings g_shown;

void add_string(HWND dialog, int id, const char* text) {
  SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// Runs once for each window, from WM_INITDIALOG; a second run would add every list entry again.
void show_settings(HWND dialog) {
  SetWindowText(dialog, kVirtualFlavour.product_name);
  char text[128];
  for (UINT name : kKindNames) {
    LoadString(virtual_instance(), name, text, sizeof text);
    add_string(dialog, kVirtualKind, text);
  }
  SendDlgItemMessage(dialog, kVirtualKind, CB_SETCURSEL, static_cast<WPARAM>(g_shown.kind), 0);
  for (int depth : kDepths) {
    wsprintf(text, "%d", depth);
    add_string(dialog, kVirtualBits, text);
    // The entry just added is the last one, at count - 1. For 8 bits the box holds three entries
    // by then, so index 2 is selected.
    if (depth == g_shown.bits) {
      SendDlgItemMessage(dialog, kVirtualBits, CB_SETCURSEL, SendDlgItemMessage(dialog, kVirtualBits, CB_GETCOUNT, 0, 0) - 1, 0);
    }
  }
  SetDlgItemText(dialog, kVirtualFile, g_shown.file.c_str());
  SetDlgItemInt(dialog, kVirtualWidth, static_cast<UINT>(g_shown.width), FALSE);
  SetDlgItemInt(dialog, kVirtualHeight, static_cast<UINT>(g_shown.height), FALSE);
  SetDlgItemInt(dialog, kVirtualDpi, static_cast<UINT>(g_shown.dpi), FALSE);
  CheckDlgButton(dialog, kVirtualUnknownSize, g_shown.unknown_size ? BST_CHECKED : BST_UNCHECKED);
}

void complain(HWND dialog, UINT message) {
  char text[256];
  LoadString(virtual_instance(), message, text, sizeof text);
  MessageBox(dialog, text, kVirtualFlavour.product_name, MB_OK | MB_ICONEXCLAMATION);
}

// The fields as settings; 0 when they are all sound, else the string that says what is wrong.
UINT read_settings(HWND dialog, VirtualSettings* settings) {
  BOOL read_width = FALSE, read_height = FALSE, read_dpi = FALSE;
  // The box is a drop-down list without free text, and show_settings has selected an entry, so the
  // index is normally one of the kinds.
  settings->kind = static_cast<PictureKind>(SendDlgItemMessage(dialog, kVirtualKind, CB_GETCURSEL, 0, 0));
  settings->width = static_cast<int>(GetDlgItemInt(dialog, kVirtualWidth, &read_width, FALSE));
  settings->height = static_cast<int>(GetDlgItemInt(dialog, kVirtualHeight, &read_height, FALSE));
  settings->dpi = static_cast<int>(GetDlgItemInt(dialog, kVirtualDpi, &read_dpi, FALSE));
  const LRESULT depth = SendDlgItemMessage(dialog, kVirtualBits, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is selected; such an index falls back to 24 bits instead of
  // reading outside kDepths.
  settings->bits = depth >= 0 && depth < static_cast<LRESULT>(std::size(kDepths)) ? kDepths[depth] : 24;
  settings->unknown_size = IsDlgButtonChecked(dialog, kVirtualUnknownSize) == BST_CHECKED;
  char file[1024];
  GetDlgItemText(dialog, kVirtualFile, file, sizeof file);
  settings->file = file;
  // The read flags catch text that is no number. A number too large for int, such as 3000000000,
  // turns negative in the cast and is caught by the test against 1. The check also applies to a
  // picture file, whose own size later replaces these fields.
  if (!read_width || !read_height || settings->width < 1 || settings->height < 1 ||
      settings->width > kVirtualMaxSide || settings->height > kVirtualMaxSide) {
    return kStrBadSize;
  }
  if (!read_dpi || settings->dpi < 1 || settings->dpi > 9600) return kStrBadDpi;
  return 0;
}

// Bad fields stop here, before virtual_scan can overwrite the source's settings.
void scan(HWND dialog) {
  VirtualSettings settings;
  if (const UINT problem = read_settings(dialog, &settings)) {
    complain(dialog, problem);
    return;
  }
  // Reported gets no message of its own, because the file's reader has already shown one.
  const PictureResult result = virtual_scan(settings);
  if (result == PictureResult::Unusable) complain(dialog, kStrUnusableFile);
  if (result == PictureResult::NoMemory) complain(dialog, kStrNoMemory);
  if (result != PictureResult::Made) return;
  // While this picture is being transferred a second Scan would replace it, so the button is
  // disabled; transfers_ended enables it again through virtual_dialog_ready.
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
}

BOOL CALLBACK VirtualSourceDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      centre_over_owner(dialog);
      show_settings(dialog);
      return TRUE;
    case WM_COMMAND:
      // A button click carries notification code 0, so the whole wParam equals the button's id.
      if (wParam == IDOK) scan(dialog);
      else if (wParam == IDCANCEL) virtual_cancel();
      return TRUE;
    // The window is not destroyed here: the source is still enabled, and its disable hook closes
    // the window and clears the handle.
    case WM_CLOSE: virtual_cancel(); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// The settings must be in g_shown before the window is created, because WM_INITDIALOG arrives
// while the create call is still running. A return of 0 makes the enable hook report failure.
HWND open_virtual_dialog(HINSTANCE instance, HWND owner, const VirtualSettings& settings) {
  g_shown = settings;
  return CreateDialogIndirectParam(instance, &kDialog, owner, VirtualSourceDlgProc, 0);
}

// The handle may be 0, when the source ran without its dialog, or belong to a window already gone;
// IsWindow covers both.
void close_virtual_dialog(HWND dialog) {
  if (IsWindow(dialog)) DestroyWindow(dialog);
}

void virtual_dialog_ready(HWND dialog) {
  if (IsWindow(dialog)) EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
}
