// The timer window: counts WM_TIMER ticks and shows them with a bar. Given a limit (headless runs), it ends the
// program's message loop after that many ticks so the screen can be written.
#include <cstdio>

#include "demo.h"

namespace {

constexpr UINT kTimerId = 1;
constexpr UINT kInterval = 300;
int g_ticks = 0;
int g_limit = 0;

void on_paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  char text[64];
  std::snprintf(text, sizeof(text), DemoText(IDS_TICKS_FORMAT), g_ticks);
  SetBkMode(hdc, TRANSPARENT);
  SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  RECT top{0, 8, r.right, 40};
  DrawText(hdc, text, -1, &top, DT_CENTER | DT_SINGLELINE);
  RECT bar{10, 50, static_cast<int16_t>(r.right - 10), 70};
  FrameRect(hdc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  InflateRect(&bar, -1, -1);
  bar.right = static_cast<int16_t>(bar.left + (bar.right - bar.left) * (g_ticks % 10 + 1) / 10);
  HBRUSH fill = CreateSolidBrush(RGB(0, 0, 128));
  FillRect(hdc, &bar, fill);
  DeleteObject(fill);
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK ClockWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      // A document: the limit is the creation value of the MDI create record.
      g_limit = static_cast<int>(static_cast<const MDICREATESTRUCT*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams)->lParam);
      SetTimer(hwnd, kTimerId, kInterval, nullptr);
      return 0;
    case WM_TIMER:
      ++g_ticks;
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateWindow(hwnd);  // the last tick shows before a headless run ends
      if (g_limit > 0 && g_ticks >= g_limit) {
        KillTimer(hwnd, kTimerId);
        PostQuitMessage(0);
      }
      return 0;
    case WM_PAINT: on_paint(hwnd); return 0;
    case WM_DESTROY: KillTimer(hwnd, kTimerId); return 0;
    default: return DefMDIChildProc(hwnd, msg, wParam, lParam);
  }
}
