// The logo window: a frameless document centred over the MDI client that holds the program until a key or a
// mouse button. It runs the document logic, so it owns its picture and frees it when it closes.
#include "GBLDATA.h"
#include "format.h"
#include "qimchild.h"
#include "qimchild_view.h"
#include "job_status.h"
#include "status.h"

namespace {

constexpr char kLogoClass[] = "TVLOGO";
constexpr LONG kLogoStyle = WS_CHILD | WS_BORDER;

void centre_in_client(HWND hwnd) {
  RECT client, window;
  GetClientRect(hwndMDIClient, &client);
  GetWindowRect(hwnd, &window);
  const int width = window.right - window.left, height = window.bottom - window.top;
  MoveWindow(hwnd, (client.right - width) / 2, (client.bottom - height) / 2, width, height, FALSE);
}

bool ends_the_wait(UINT message) {
  return message == WM_KEYDOWN || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN;
}

void wait_for_key_or_click() {
  MSG msg;
  for (;;) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (ends_the_wait(msg.message)) return;
    DispatchMessage(&msg);
  }
}

bool file_exists(LPCSTR name) {
  OFSTRUCT of;
  return OpenFile(name, &of, OF_EXIST) != HFILE_ERROR;
}

}  // namespace

LRESULT CALLBACK QIMLogoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: SetWindowLong(hwnd, GWL_STYLE, kLogoStyle); break;
    case WM_CLOSE: ReleaseCapture(); break;
    case WM_ERASEBKGND: return 0;
    case WM_CREATE: {
      const LRESULT result = QIMMDIChildWndProc(hwnd, msg, wParam, lParam);
      if (result != -1) centre_in_client(hwnd);
      return result;
    }
    default:
      if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) return 0;
      break;
  }
  return QIMMDIChildWndProc(hwnd, msg, wParam, lParam);
}

int ShowLogo(LPCSTR lpName) {
  WNDCLASS wc{};
  wc.lpfnWndProc = QIMLogoProc;
  wc.cbWndExtra = kDocExtraBytes;
  wc.hInstance = hInst;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = kLogoClass;
  if (!RegisterClass(&wc)) return 0;

  // The reader reports every failure; a logo that is simply not installed is no failure worth a message.
  const LONG image = file_exists(lpName) ? READ_IMAGEFILE(lpName, hwndStatusBar) : -1;
  // The reading is over: the wait that follows must not go on saying that Esc aborts it.
  status_text(kStringReady);
  if (image < 0) {
    UnregisterClass(kLogoClass, hInst);
    return 0;
  }
  MDICREATESTRUCT mcs{kLogoClass, "", hInst, static_cast<int16_t>(CW_USEDEFAULT), static_cast<int16_t>(CW_USEDEFAULT),
                      static_cast<int16_t>(CW_USEDEFAULT), static_cast<int16_t>(CW_USEDEFAULT), 0, image};
  const HWND logo = static_cast<HWND>(SendMessage(hwndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  if (logo) {
    SetCapture(hwndMDIClient);
    wait_for_key_or_click();
    if (IsWindow(logo)) SendMessage(logo, WM_CLOSE, 0, 0);
  }
  UnregisterClass(kLogoClass, hInst);
  status_text(kStringReady);
  return 1;
}
