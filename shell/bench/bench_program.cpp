// The benchmarks' program: start-up steps of WinMain without the loop, in a private settings directory.
#include "bench_program.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "GBLDATA.h"
#include "imgbank.h"
#include "program_module.h"
#include "qim30.h"

// Starts the shell in a fresh temporary directory, makes patterned test images and pumps messages
// while counting the paints of one window. TavrinPath is set before the start-up steps, which run
// in order and stop at the first failure.
bool start_bench_program() {
  char dir[] = "/tmp/tavrin-shell-bench-XXXXXX";
  if (!mkdtemp(dir)) return false;
  std::strcpy(TavrinPath, dir);
  std::strcat(TavrinPath, "/");
  return RegisterTavrinProgram() && LoadDisplayDLL() && InitializeApplication() &&
         InitializeInstance(nullptr, SW_SHOWMAXIMIZED) != 0;
}

LONG make_bench_image(int width, int height) {
  IMGINFO info{};
  info.ImgHd.wiWidth = static_cast<WORD>(width);
  info.ImgHd.wiHeight = static_cast<WORD>(height);
  info.ImgHd.wiFilebpp = 24;
  const LONG image = ALLOC_IMG(&info);
  if (image < 0) return image;
  std::vector<BYTE> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each channel keeps only the low byte: x = 300, y = 5 stores 44, 5 and 41.
      row[3 * x] = static_cast<BYTE>(x);
      row[3 * x + 1] = static_cast<BYTE>(y);
      row[3 * x + 2] = static_cast<BYTE>(x ^ y);
    }
    // Covers a single row, as bottom is exclusive; the image is written row by row from one reused
    // buffer.
    const RECT r{0, static_cast<int16_t>(y), static_cast<int16_t>(width), static_cast<int16_t>(y + 1)};
    if (WRITE_RECT(static_cast<DWORD>(image), &r, row.data(), 0, nullptr) < 0) {
      FREE_IMG(static_cast<DWORD>(image));
      return -1;
    }
  }
  return image;
}

int pump_counting_paints(HWND hwnd) {
  int paints = 0;
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    paints += msg.message == WM_PAINT && msg.hwnd == hwnd;
    DispatchMessage(&msg);
  }
  return paints;
}

void pump_until_paints(HWND hwnd, int paints) {
  MSG msg;
  // Also ends when the queue runs empty, so fewer paints than asked for may have happened.
  while (paints > 0 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    paints -= msg.message == WM_PAINT && msg.hwnd == hwnd;
    DispatchMessage(&msg);
  }
}
