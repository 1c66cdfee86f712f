// tavrin-demo: an MDI frame with a menu and accelerators whose documents are four windows (scrolling text,
// drawing primitives, a palette picture, a timer) on the system layer. Headless, or asked for a picture, it
// tours its menus and writes the screen as PNG files.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo.h"
#include "testing_screen.h"

namespace {

struct Options {
  const char* png = nullptr;
  int ticks = 0;  // on screen: end after this many timer ticks (0: run until closed)
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) options.png = argv[++i];
    else if (std::strcmp(argv[i], "--ticks") == 0 && i + 1 < argc) options.ticks = std::atoi(argv[++i]);
    else return false;
  }
  return true;
}

BOOL RegisterDemoClass(LPCSTR name, WNDPROC proc, int background) {
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = hInstDemo;
  wc.hIcon = LoadIcon(0, IDI_APPLICATION);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(background + 1);
  wc.lpszClassName = name;
  return RegisterClass(&wc);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterDemoModule();
  Options options;
  if (!parse(argc, argv, options)) {
    std::fputs(DemoText(IDS_USAGE), stderr);
    return 2;
  }
  if (!RegisterDemoClass("DemoScroll", ScrollWndProc, COLOR_WINDOW) ||
      !RegisterDemoClass("DemoShapes", ShapesWndProc, COLOR_WINDOW) ||
      !RegisterDemoClass("DemoPalette", PaletteWndProc, COLOR_APPWORKSPACE) ||
      !RegisterDemoClass("DemoClock", ClockWndProc, COLOR_BTNFACE) || !RegisterDemoFrame())
    return 1;

  // Headless or asked for a picture, the run tours the menus and ends; on screen it lasts until closed.
  const bool headless = std::strcmp(tavrin_testing::backend_name(), "headless") == 0;
  const char* png = options.png;
  if (!png && headless) png = "tavrin-demo.png";
  const HWND frame = CreateDemoFrame(png, png ? 0 : options.ticks);
  if (!frame) return 1;
  ShowWindow(frame, SW_SHOWNORMAL);
  UpdateWindow(frame);
  const HACCEL accelerators = LoadAccelerators(hInstDemo, MAKEINTRESOURCE(IDR_FRAME_ACCEL));

  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    if (TranslateMDISysAccel(DemoMDIClient(), &msg) || TranslateAccelerator(frame, accelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}
