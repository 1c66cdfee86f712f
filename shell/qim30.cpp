// WinMain and the frame window. The frame lays out the MDI client over the status bar, hands commands to the
// command handler, relays palette and cancel-mode notices to the documents and asks them all before it closes.
#include "qim30.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GBLDATA.h"
#include "fileopen.h"
#include "ini_envi.h"
#include "job_status.h"
#include "menu.h"
#include "message.h"
#include "qimchild.h"
#include "qimchild_view.h"
#include "shellapi.h"
#include "status.h"
#include "testing_screen.h"
#include "twain.h"
#include "winmenu.h"

namespace {

constexpr int kMsgRealMode = 20;
constexpr int kMsgAlreadyRunning = 10;
constexpr UINT kStringHeadlessEnd = 604;
constexpr UINT kStringScreenWritten = 605;
constexpr UINT kHandOverTimer = 1;
constexpr UINT kHandOverPeriodMs = 250;
constexpr char kLogoFile[] = "TVLOGO.TIF";

std::vector<std::string> g_start_files;
const InstanceLock* g_lock = nullptr;

bool headless() { return std::strcmp(tavrin_testing::backend_name(), "headless") == 0; }

void on_create(HWND hwnd) {
  hwndFrame = hwnd;
  hMainMenu = GetMenu(hwnd);
  Status_Height = static_cast<WORD>(GetSystemMetrics(SM_CYMENU) + 6 * GetSystemMetrics(SM_CYBORDER));
  Scroll_Width = static_cast<WORD>(GetSystemMetrics(SM_CXVSCROLL) - 1);
  Scroll_Height = static_cast<WORD>(GetSystemMetrics(SM_CYHSCROLL) - 1);

  CreateWindow("qimStatusBar", nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 1, 1, 10, 10, hwnd,
               static_cast<HMENU>(kStatusBarId), hInst, nullptr);
  RECT client;
  GetClientRect(hwnd, &client);
  CLIENTCREATESTRUCT ccs{GetSubMenu(hMainMenu, popup_position_of(hMainMenu, IDM_CASCADE)), IDM_FIRSTCHILD};
  hwndMDIClient = CreateWindow("mdiclient", nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL,
                               0, 0, client.right, client.bottom - Status_Height, hwnd,
                               static_cast<HMENU>(kMDIClientId), hInst, &ccs);
  SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
  ShowWindow(hwndStatusBar, SW_SHOW);
  ShowWindow(hwndMDIClient, SW_SHOW);
  DragAcceptFiles(hwnd, TRUE);
}

void on_size(WORD width, WORD height) {
  const int above_bar = height > Status_Height ? height - Status_Height : 0;
  // The bar's own visibility: while the frame is still hidden at creation, IsWindowVisible would say no.
  const bool bar_shown = hwndStatusBar && (GetWindowLong(hwndStatusBar, GWL_STYLE) & WS_VISIBLE);
  if (bar_shown) MoveWindow(hwndMDIClient, 0, 0, width, above_bar, TRUE);
  else MoveWindow(hwndMDIClient, 0, 0, width, height, TRUE);
  if (hwndStatusBar) MoveWindow(hwndStatusBar, 0, height - Status_Height, width, Status_Height, TRUE);
}

void on_menu_select(WPARAM item, UINT flags, WORD menu) {
  if (flags == 0xFFFF && menu == 0) {
    status_text(kStringReady);
  } else if (flags & MF_POPUP) {
    status_text(kStringSelectCommand);
  } else if (!(flags & MF_SYSMENU)) {
    WORD id = static_cast<WORD>(item);
    if (id >= IDM_OPENED_FIRST && id <= IDM_OPENED_LAST) id = IDM_OPENED_FIRST;
    status_text(id);
  }
}

LRESULT on_query_new_palette() {
  if (!hwndActive) return 0;
  if (const LPMDIINFO info = lock_mdi_info(hwndActive)) {
    const HDC hdc = GetDC(hwndActive);
    SelectPalette(hdc, info->hPal, FALSE);
    RealizePalette(hdc);
    ReleaseDC(hwndActive, hdc);
    unlock_mdi_info(hwndActive);
  }
  return hwndActive;
}

// A double click on the system box that a maximised document puts at the left of the menu bar closes it.
bool closes_maximised_document(HWND hwnd, WPARAM hit, LPARAM lParam) {
  if (hit != HTMENU) return false;
  const LRESULT active = SendMessage(hwndMDIClient, WM_MDIGETACTIVE, 0, 0);
  if (HIWORD(active) != 1) return false;
  BITMAP bm{};
  const HBITMAP close_box = LoadBitmap(0, MAKEINTRESOURCE(OBM_CLOSE));
  GetObject(close_box, sizeof bm, &bm);
  DeleteObject(close_box);
  RECT window;
  GetWindowRect(hwnd, &window);
  RECT box;
  box.left = static_cast<int16_t>(window.left + GetSystemMetrics(SM_CXFRAME));
  box.top = static_cast<int16_t>(window.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION));
  box.right = static_cast<int16_t>(box.left + bm.bmWidth / 2);
  box.bottom = static_cast<int16_t>(box.top + bm.bmHeight);
  const POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  if (!PtInRect(&box, point)) return false;
  SendMessage(static_cast<HWND>(LOWORD(active)), WM_SYSCOMMAND, SC_CLOSE, lParam);
  return true;
}

// Dropped files open as Open would open them. While the progressive view waits, Open is grayed, and so is this.
void on_drop_files(HDROP drop) {
  std::vector<std::string> files;
  if (!hwndTmp) {
    const UINT count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      std::string name(DragQueryFile(drop, i, nullptr, 0), '\0');
      DragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
      if (!name.empty()) files.push_back(std::move(name));
    }
  } else {
    MessageBeep(0);
  }
  DragFinish(drop);
  open_files_in_front(files);
}

void on_destroy(HWND hwnd) {
  KillTimer(hwnd, kHandOverTimer);
  Save_Environment(hwnd);
  PostQuitMessage(0);
}

void run_message_loop() {
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    if (ProcessDCMessage(&msg, hwndFrame)) continue;
    if (TranslateMDISysAccel(hwndMDIClient, &msg)) continue;
    if (TranslateAccelerator(hwndFrame, hAccel, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Headless with nothing that could ever send input: finish painting, leave the screen where it was asked for,
// say why the program ends, and end it the ordinary way so that the settings are written.
void end_unattended_run() {
  tavrin_testing::run_until_idle();
  print_program_string(stderr, kStringHeadlessEnd, "");
  if (const char* png = std::getenv("TAVRIN_SCREENSHOT"); png && *png && tavrin_testing::write_screen_png(png))
    print_program_string(stderr, kStringScreenWritten, png);
  DestroyWindow(hwndFrame);
  tavrin_testing::run_until_idle();
}

}  // namespace

void print_program_string(FILE* out, UINT id, const char* argument) {
  char format[1024] = {};
  LoadString(hInst, id, format, sizeof format);
  std::fprintf(out, format, argument);
}

void set_start_files(std::vector<std::string> files) { g_start_files = std::move(files); }
void set_instance_lock(const InstanceLock* lock) { g_lock = lock; }

void open_start_files() {
  for (const std::string& file : g_start_files) open_named_file(file.c_str());
  if (!g_start_files.empty()) status_text(kStringReady);
  g_start_files.clear();
}

void open_handed_files() {
  // While the progressive view waits, a JIF file would be decoded with the job's own buffers: the files wait too.
  if (!g_lock || hwndTmp) return;
  open_files_in_front(take_handed_files(*g_lock));
}

void open_files_in_front(const std::vector<std::string>& files) {
  if (files.empty()) return;
  if (IsIconic(hwndFrame)) ShowWindow(hwndFrame, SW_RESTORE);
  BringWindowToTop(hwndFrame);
  SetActiveWindow(hwndFrame);
  for (const std::string& file : files) open_named_file(file.c_str());
  status_text(kStringReady);
}

LRESULT CALLBACK QIMFrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: on_create(hwnd); return 0;
    case WM_SIZE: on_size(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_ACTIVATE:
      DefFrameProc(hwnd, hwndMDIClient, msg, wParam, lParam);
      if (wParam == 0 && msgbox) {
        msgbox = 0;
        ShowWindow(static_cast<HWND>(LOWORD(lParam)), SW_SHOW);
      }
      return 0;
    case WM_CANCELMODE:
      msgbox = 1;
      if (hwndActive) Boardcast_MDI(msg, wParam, lParam, 1);
      return 0;
    case WM_PALETTECHANGED:
      if (hwndActive) Boardcast_MDI(msg, wParam, lParam, 1);
      return 0;
    case WM_QUERYNEWPALETTE: return on_query_new_palette();
    case WM_CLOSE:
      if (QueryCloseAllChildren()) DestroyWindow(hwnd);
      return 0;
    case WM_QUERYENDSESSION:
      BringWindowToTop(hwnd);
      return QueryCloseAllChildren();
    case WM_ENDSESSION:
      // Closing the desktop window ends the session; the frame goes as if closed, so the list is written.
      if (wParam) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY: on_destroy(hwnd); return 0;
    case WM_COMMAND: CommandHandler(hwnd, wParam, lParam); return 0;
    case WM_DROPFILES: on_drop_files(static_cast<HDROP>(wParam)); return 0;
    case WM_MENUSELECT: on_menu_select(wParam, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_NCLBUTTONDBLCLK:
      if (closes_maximised_document(hwnd, wParam, lParam)) return 0;
      break;
    case kMsgTwainData:
      if (wParam) return Update_MHANDLE();
      TWAIN_Input(static_cast<DWORD>(lParam));
      return 0;
    case WM_TIMER:
      if (wParam == kHandOverTimer) {
        open_handed_files();
        return 0;
      }
      break;
    default: break;
  }
  return DefFrameProc(hwnd, hwndMDIClient, msg, wParam, lParam);
}

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
  hInst = hInstance;
  if (!(GetWinFlags() & WF_PMODE)) {
    MPError(kMsgRealMode);
    return 0;
  }
  if (!LoadDisplayDLL()) return 0;
  if (hPrevInstance) {
    hwndFrame = 0;
    MPError(kMsgAlreadyRunning);
  } else if (InitializeApplication() && (hAccel = InitializeInstance(lpszCmdLine, nCmdShow)) != 0) {
    // The logo lives beside the program, so it shows whatever the directory the program was started from.
    ShowLogo((std::string(TavrinPath) + kLogoFile).c_str());
    open_start_files();
    // Headless, a timer would keep the loop waiting for input that cannot come.
    if (g_lock && g_lock->listen_fd >= 0 && !headless()) SetTimer(hwndFrame, kHandOverTimer, kHandOverPeriodMs, nullptr);
    run_message_loop();
    if (hwndFrame && IsWindow(hwndFrame)) end_unattended_run();
  }
  FreeLibrary(hdsplib);
  hdsplib = 0;
  return 0;
}
