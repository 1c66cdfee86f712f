// The cost of a job that polls for Esc once per row while it draws: one row changed, then a keyboard-only
// PeekMessage, as a band loop or a status meter does. Run it headless and on screen to compare the two.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "testing_screen.h"
#include "windows.h"

namespace {

LRESULT CALLBACK PlainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  const int polls = argc > 1 ? std::atoi(argv[1]) : 2000;
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainWndProc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "PollCost";
  RegisterClass(&wc);
  HWND hwnd = CreateWindow("PollCost", "Poll cost", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0, 0, 0, nullptr);
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);

  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH ink = CreateSolidBrush(RGB(0, 0, 128));
  // The best of several rounds: on a shared machine the slowest rounds measure the neighbours.
  constexpr int kRounds = 7;
  double best = 1e30;
  const unsigned presents_before = tavrin_testing::present_count();
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < polls; ++i) {
      HDC hdc = GetDC(hwnd);
      const int16_t y = static_cast<int16_t>(i % client.bottom);
      const RECT row{0, y, static_cast<int16_t>((i * 7) % client.right + 1), static_cast<int16_t>(y + 1)};
      FillRect(hdc, &row, ink);
      ReleaseDC(hwnd, hdc);
      if (PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) && msg.message == WM_KEYDOWN &&
          msg.wParam == VK_ESCAPE)
        break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, seconds);
  }
  DeleteObject(ink);
  std::printf("%s %d polls: %.1f us per poll (best of %d rounds), %u presents in all\n",
              tavrin_testing::backend_name(), polls, best * 1e6 / polls, kRounds,
              tavrin_testing::present_count() - presents_before);
  DestroyWindow(hwnd);
  return 0;
}
