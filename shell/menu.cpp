// The command handler and the menu state. Every command shows its help string while it runs and "Ready" after;
// zoom, fit in window, the window arrangement and help are carried out here.
#include "menu.h"

#include <algorithm>
#include <string>

#include "GBLDATA.h"
#include "imgbank.h"
#include "file_commands.h"
#include "job_status.h"
#include "progressive_view.h"
#include "qimchild.h"
#include "qimchild_view.h"
#include "status.h"
#include "tavrin.h"
#include "twain.h"

namespace {

// Routes the frame's commands to the code that carries them out, and keeps the menus in step with
// the active document. A command number is checked against the known ranges, its help string is
// shown, and the command runs; numbers that are not known go on to DefFrameProc. Zoom commands,
// single steps and fit in window meet in one function that stores the zoom in the document's
// locked record and has the window laid out again. Activation state is read from the shared
// hwndActive and hMainMenu.
constexpr int kMaxZoom = 16;
constexpr char kHelpFile[] = "TAVRIN.HLP";
constexpr char kHelpOnHelpFile[] = "WINHELP.HLP";
constexpr char kLogoFile[] = "TVLOGO.TIF";

std::string Get_Help_Path(const char* file) { return std::string(TavrinPath) + file; }

void show_help(HWND hwnd, WORD command) {
  switch (command) {
    case IDM_HELP_INDEX: WinHelp(hwnd, Get_Help_Path(kHelpFile).c_str(), HELP_INDEX, 0); break;
    case IDM_HELP_KEYBOARD:
      WinHelp(hwnd, Get_Help_Path(kHelpFile).c_str(), HELP_KEY, reinterpret_cast<uintptr_t>("keyboard"));
      break;
    case IDM_HELP_MENUS:
      WinHelp(hwnd, Get_Help_Path(kHelpFile).c_str(), HELP_KEY, reinterpret_cast<uintptr_t>("menu commands"));
      break;
    case IDM_HELP_PROCEDURES:
      WinHelp(hwnd, Get_Help_Path(kHelpFile).c_str(), HELP_KEY, reinterpret_cast<uintptr_t>("procedures"));
      break;
    default: WinHelp(hwnd, Get_Help_Path(kHelpOnHelpFile).c_str(), HELP_INDEX, 0); break;
  }
}

// Clears the whole range first, so that one zoom stays marked. 1:1 stands in both zoom popups
// under two numbers, so 1 and -1 each check both; otherwise z is the distance from the base, -3
// giving 10243.
void check_zoom(int z) {
  for (UINT id = IDM_ZOOM_OUT_16; id <= IDM_ZOOM_IN_16; ++id) CheckMenuItem(hMainMenu, id, MF_BYCOMMAND | MF_UNCHECKED);
  if (z == 1 || z == -1) {
    CheckMenuItem(hMainMenu, IDM_ZOOM_BASE - 1, MF_BYCOMMAND | MF_CHECKED);
    CheckMenuItem(hMainMenu, IDM_ZOOM_BASE + 1, MF_BYCOMMAND | MF_CHECKED);
  } else {
    CheckMenuItem(hMainMenu, static_cast<UINT>(IDM_ZOOM_BASE + z), MF_BYCOMMAND | MF_CHECKED);
  }
}

// Falls back to 1, which is 1:1, when there is no window or no record to lock. The value is copied
// out before the unlock.
int document_zoom(HWND hwnd) {
  const LPMDIINFO info = hwnd ? lock_mdi_info(hwnd) : nullptr;
  if (!info) return 1;
  const int zoom = info->zoom;
  unlock_mdi_info(hwnd);
  return zoom;
}

// One step along ... 1:3, 1:2, 1:1, 2:1, 3:1 ...
int zoom_step(int zoom, int direction) {
  // 0 and -1 count as 1:1, so the scale has no steps there: from 1 downwards next is 0 and becomes
  // -2, and from -2 upwards next is -1 and becomes 1. At 16 a further step in is clamped back to
  // 16.
  if (zoom == 0 || zoom == -1) zoom = 1;
  int next = zoom + direction;
  if (next == 0 || next == -1) next = direction > 0 ? 1 : -2;
  return std::clamp(next, -kMaxZoom, kMaxZoom);
}

void fit_in_window() {
  if (!hwndActive) return;
  // A maximized document is restored before its position is worked out and the window is moved.
  if (IsZoomed(hwndActive)) SendMessage(hwndMDIClient, WM_MDIRESTORE, hwndActive, 0);
  RECT r;
  const int f = std::clamp(CalcMDIPos(hwndActive, &r, TRUE), -kMaxZoom, kMaxZoom);
  MoveWindow(hwndActive, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  // Comes after the move, because the layout it triggers takes the client size the window has by
  // then.
  zoom_active_document(f);
}

// Runs a command of this handler; false for a number it does not know.
bool run_command(HWND hwnd, WORD id) {
  // The base number itself stands for zoom 0, which does not exist, so it is left out; 10248 gives
  // 2 and 10244 gives -2.
  if (id >= IDM_ZOOM_OUT_16 && id <= IDM_ZOOM_IN_16 && id != IDM_ZOOM_BASE) {
    zoom_active_document(id - IDM_ZOOM_BASE);
    return true;
  }
  if (id >= IDM_OPENED_FIRST && id <= IDM_OPENED_LAST) {
    f_open1(hwndActive, stOpened[id - IDM_OPENED_FIRST].Filename);
    return true;
  }
  switch (id) {
    case IDM_OPEN:
      f_open(hwnd);
      return true;
    case IDM_CLOSE:
      // Goes to the first child in the client's window order; with no child the command does
      // nothing.
      if (const HWND top = GetWindow(hwndMDIClient, GW_CHILD)) SendMessage(top, WM_CLOSE, 0, 0);
      return true;
    case IDM_SAVE:
      f_save(hwndActive);
      return true;
    case IDM_SAVEAS:
      f_saveas(hwndActive);
      return true;
    case IDM_GAMMA:
      f_pref(hwnd);
      return true;
    case IDM_LOSSY:
    case IDM_PROGRESSIVE:
    case IDM_LOSSLESS: JPEG_Entry(hwndActive, id); return true;
    case IDM_IMAGEINFO: SendMessage(hwndStatusBar, WM_COMMAND, kStatusImageInfo, 0); return true;
    case IDM_ACQUIRE: DCAcquire(0); return true;
    case IDM_SELECTSOURCE:
      // The source manager is closed only if it was opened.
      if (DCOpenDSM()) {
        DCSelectDS();
        DCCloseDSM();
      }
      return true;
    case IDM_ZOOM_IN_STEP: zoom_active_document(zoom_step(document_zoom(hwndActive), 1)); return true;
    case IDM_ZOOM_OUT_STEP: zoom_active_document(zoom_step(document_zoom(hwndActive), -1)); return true;
    case IDM_FIT: fit_in_window(); return true;
    case IDM_CASCADE: SendMessage(hwndMDIClient, WM_MDICASCADE, 0, 0); return true;
    case IDM_TILE: SendMessage(hwndMDIClient, WM_MDITILE, 0, 0); return true;
    case IDM_ARRANGE: SendMessage(hwndMDIClient, WM_MDIICONARRANGE, 0, 0); return true;
    case IDM_HELP_INDEX:
    case IDM_HELP_KEYBOARD:
    case IDM_HELP_MENUS:
    case IDM_HELP_PROCEDURES:
    case IDM_HELP_HELP: show_help(hwnd, id); return true;
    case IDM_ABOUT: ShowLogo((std::string(TavrinPath) + kLogoFile).c_str()); return true;
    default: return false;
  }
}

}  // namespace

void CommandHandler(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  // Exit is handled ahead of the rest because after DestroyWindow the status bar must not be
  // written to; "Ready" returns only when the closing of the documents was refused.
  if (id == IDM_EXIT) {
    status_text(id);
    if (QueryCloseAllChildren()) {
      DestroyWindow(hwnd);
      return;
    }
    status_text(kStringReady);
    return;
  }
  // Numbers in the gaps, and the Window menu's document numbers from 20000 up, must reach
  // DefFrameProc, which activates the chosen document.
  const bool known = (id >= IDM_OPEN && id <= IDM_OPENED_LAST) || (id >= IDM_LOSSY && id <= IDM_ZOOM_IN_STEP) || id == IDM_IMAGEINFO ||
                     (id >= IDM_HELP_INDEX && id <= IDM_ABOUT);
  if (!known) {
    DefFrameProc(hwnd, hwndMDIClient, WM_COMMAND, wParam, lParam);
    return;
  }
  // The five recent files share the help string of the first, 10208.
  status_text(id >= IDM_OPENED_FIRST && id <= IDM_OPENED_LAST ? WORD{IDM_OPENED_FIRST} : id);
  if (!run_command(hwnd, id)) DefFrameProc(hwnd, hwndMDIClient, WM_COMMAND, wParam, lParam);
  status_text(kStringReady);
}

void zoom_active_document(int z) {
  // The marks are set even when no document is active.
  check_zoom(z);
  if (!hwndActive) return;
  const LPMDIINFO info = lock_mdi_info(hwndActive);
  if (!info) return;
  // Each way out after the lock has to unlock, this early one included.
  if (z == info->zoom) {
    unlock_mdi_info(hwndActive);
    return;
  }
  SetMDITitle(hwndActive, z);
  info->zoom = static_cast<int16_t>(z);
  // As unsigned 16-bit numbers: a reduction's z is then larger than any position, so the origin goes to 0, 0.
  const uint16_t uz = static_cast<uint16_t>(z);
  // Rounds the origin down to a multiple of the zoom: at 3:1 a ViewX of 100 becomes 99. At 1:2 the
  // divisor is 65534, so 100 becomes 0. The divisor must not be 0.
  info->ViewX = static_cast<uint16_t>(info->ViewX / uz * uz);
  info->ViewY = static_cast<uint16_t>(info->ViewY / uz * uz);
  // Released before the layout message, which runs the document's window procedure at once.
  unlock_mdi_info(hwndActive);
  RECT client;
  GetClientRect(hwndActive, &client);
  SendMessage(hwndActive, kMsgLayout, 0, MAKELPARAM(client.right, client.bottom));
  InvalidateRect(GetDlgItem(hwndActive, kViewId), nullptr, FALSE);
}

int popup_position_of(HMENU menu, UINT command) {
  const int count = GetMenuItemCount(menu);
  for (int pos = 0; pos < count; ++pos) {
    const HMENU popup = GetSubMenu(menu, pos);
    // GetMenuState answers -1 for a command the popup does not hold. Bar entries without a popup,
    // such as About, are passed over.
    if (popup && GetMenuState(popup, command, MF_BYCOMMAND) != static_cast<UINT>(-1)) return pos;
  }
  return -1;
}

void Select_FrameMenu(HWND hwnd) {
  const int n = GetMenuItemCount(hMainMenu);
  const HMENU file = GetSubMenu(hMainMenu, kFileMenuPos);
  if (!hwnd) {
    // Of the five bar entries, positions 1 to 3 are grayed, which leaves File and About usable
    // without a document.
    for (int pos = 1; pos <= n - 2; ++pos) EnableMenuItem(hMainMenu, pos, MF_BYPOSITION | MF_GRAYED);
    for (UINT id : {IDM_CLOSE, IDM_SAVE, IDM_SAVEAS}) EnableMenuItem(file, id, MF_BYCOMMAND | MF_GRAYED);
  } else {
    for (int pos = 0; pos < n; ++pos) EnableMenuItem(hMainMenu, pos, MF_BYPOSITION | MF_ENABLED);
    const int file_items = GetMenuItemCount(file);
    // Enables every File item by position, so it has to run before Save is grayed again for an
    // unmodified document.
    for (int pos = 0; pos < file_items; ++pos) EnableMenuItem(file, pos, MF_BYPOSITION | MF_ENABLED);
    const bool modified = GetWindowWord(hwnd, kDocFlags) & kDocModified;
    EnableMenuItem(file, IDM_SAVE, MF_BYCOMMAND | (modified ? MF_ENABLED : MF_GRAYED));
    // Only gray pictures and pictures of more than 8 bits per pixel can be compressed.
    IMGHEADER header{};
    const int compression = popup_position_of(hMainMenu, IDM_LOSSY);
    // The popup is grayed only if the header was obtained, shown by a clear top bit in the result,
    // and the picture does not qualify; otherwise it stays enabled.
    if (compression >= 0 && !(GET_IMGHEADER(document_image(hwndActive), &header) & 0x80000000L) &&
        !picture_can_be_compressed(header))
      EnableMenuItem(hMainMenu, compression, MF_BYPOSITION | MF_GRAYED);
    check_zoom(document_zoom(hwnd));
  }
  if (hwndTmp) gray_job_menus();  // a document activated while the progressive view waits
  // Changes to entries of the bar itself do not show until it is redrawn.
  DrawMenuBar(hwndFrame);
}
