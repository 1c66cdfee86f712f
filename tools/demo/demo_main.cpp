// tavrin-demo: four overlapped windows (scrolling text, drawing primitives, a palette picture, a timer) on the
// system layer. Headless it runs a fixed number of timer ticks and writes the screen as a PNG file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "demo.h"
#include "testing_screen.h"

namespace {

struct Options {
  const char* png = nullptr;
  int ticks = 3;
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
      !RegisterDemoClass("DemoClock", ClockWndProc, COLOR_BTNFACE))
    return 1;

  const DWORD style = WS_OVERLAPPEDWINDOW;
  HWND scroll = CreateWindow("DemoScroll", DemoText(IDS_TITLE_SCROLL), style | WS_VSCROLL | WS_HSCROLL, 20, 20, 460,
                             330, 0, 0, hInstDemo, nullptr);
  HWND shapes = CreateWindow("DemoShapes", DemoText(IDS_TITLE_SHAPES), style, 500, 20, 480, 330, 0, 0, hInstDemo, nullptr);
  HWND palette = CreateWindow("DemoPalette", DemoText(IDS_TITLE_PALETTE), style, 20, 370, 460, 330, 0, 0, hInstDemo, nullptr);
  // Headless or asked for a picture, the run is a fixed number of ticks; on screen it lasts until closed.
  const bool headless = std::strcmp(tavrin_testing::backend_name(), "headless") == 0;
  const int ticks = (headless || options.png) ? options.ticks : 0;
  HWND clock = CreateWindow("DemoClock", DemoText(IDS_TITLE_CLOCK), style, 500, 370, 300, 150, 0, 0, hInstDemo,
                            reinterpret_cast<LPVOID>(static_cast<intptr_t>(ticks)));
  if (!scroll || !shapes || !palette || !clock) return 1;
  for (HWND h : {clock, palette, shapes, scroll}) {
    ShowWindow(h, SW_SHOWNORMAL);
    UpdateWindow(h);
  }

  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // Headless, the clock window ends the loop after its ticks; the screen is then written for looking at.
  const char* png = options.png;
  if (!png && headless) png = "tavrin-demo.png";
  if (png) {
    if (!tavrin_testing::write_screen_png(png)) {
      std::fprintf(stderr, DemoText(IDS_SCREENSHOT_FAILED), png);
      return 1;
    }
    std::printf(DemoText(IDS_SCREENSHOT_WRITTEN), png);
  }
  return static_cast<int>(msg.wParam);
}
