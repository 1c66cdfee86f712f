// The status window of the command line: status texts and the meter become "text  NN%" redrawn in place.
// Nothing is printed when standard error is not a terminal, so logs and pipes stay clean.
#include "progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "GBLDATA.h"
#include "interrupt.h"

namespace {

constexpr UINT kStatusText = 1077;
constexpr UINT kStatusMeter = 1078;
constexpr UINT kStatusEscHint = 1079;
constexpr WPARAM kTextByPointer = 2;
constexpr WPARAM kMeterStart = 3;
constexpr char kClassName[] = "TavrinJifStatus";

struct ProgressLine {
  bool terminal = false;
  bool shown = false;
  std::string text;
  std::string drawn;  // what the line shows now; a report that changes nothing is not redrawn
  unsigned parts = 0;
  unsigned done = 0;
};

ProgressLine& line() {
  static ProgressLine instance;
  return instance;
}

void draw() {
  ProgressLine& p = line();
  if (!p.terminal) return;
  std::string shown = p.text;
  if (p.parts && p.done <= p.parts) shown += "  " + std::to_string(p.done * 100 / p.parts) + "%";
  if (p.shown && shown == p.drawn) return;
  std::fprintf(stderr, "\r\033[K%s", shown.c_str());
  std::fflush(stderr);
  p.drawn = shown;
  p.shown = true;
}

void set_text(WPARAM kind, LPARAM value) {
  if (kind == kTextByPointer) {
    line().text = value ? reinterpret_cast<const char*>(value) : "";
  } else {
    char text[128];
    LoadString(hInst, LOWORD(value), text, sizeof text);
    line().text = text;
  }
}

LRESULT CALLBACK StatusWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kStatusText:
      set_text(wParam, lParam);
      draw();
      break;
    case kStatusMeter:
      if (wParam == kMeterStart) {
        line().parts = HIWORD(lParam);
        line().done = LOWORD(lParam);
      } else {
        line().done = LOWORD(lParam);
      }
      draw();
      break;
    case kStatusEscHint:
      break;  // the Esc hint of the status bar has no meaning here: Ctrl+C stops a job
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
  // Every report is a moment when the job is about to look for Esc.
  forward_interrupt_as_escape(hwnd);
  return 0;
}

}  // namespace

HWND create_status_window() {
  line().terminal = isatty(STDERR_FILENO) != 0;
  WNDCLASS wc{};
  wc.lpfnWndProc = StatusWndProc;
  wc.hInstance = hInst;
  wc.lpszClassName = kClassName;
  if (!RegisterClass(&wc)) return 0;
  const HWND hwnd = CreateWindow(kClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, hInst, nullptr);
  if (!hwnd) return 0;
  hwndStatusBar = hwnd;
  SetFocus(hwnd);
  return hwnd;
}

void clear_progress_line() {
  ProgressLine& p = line();
  if (!p.shown) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  p.shown = false;
}
