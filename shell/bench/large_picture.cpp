// A 16,000 x 16,000 colour picture (768 MB of pixels) under a 256 MB memory budget, so that the image store keeps
// it on file: it opens as a document, paints at 1:16 and at 1:1, scrolls, and the peak resident size is reported.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "GBLDATA.h"
#include "bench_program.h"
#include "fileopen.h"
#include "imgbank.h"
#include "menu.h"
#include "qimchild.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peak_rss_mb() {
  // ru_maxrss is a high-water mark, in kilobytes on Linux, so a later reading is never lower than
  // an earlier one.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

}  // namespace

int main() {
  // Both variables are set before the program starts. The heap budget, 256 × 1024 × 1024 bytes,
  // gives way to a value already in the environment; the backend is forced.
  setenv("TAVRIN_GLOBAL_HEAP", "268435456", 0);
  setenv("TAVRIN_BACKEND", "headless", 1);
  if (!start_bench_program()) return 1;
  constexpr int kSide = 16000;

  auto start = std::chrono::steady_clock::now();
  const LONG image = make_bench_image(kSide, kSide);
  if (image < 0) return 1;
  std::printf("made %dx%d 24-bit picture: %.1f s, peak RSS %ld MB\n", kSide, kSide, seconds_since(start),
              peak_rss_mb());

  start = std::chrono::steady_clock::now();
  const HWND doc = AddFile(image, "large");
  SendMessage(hwndFrame, WM_COMMAND, IDM_ZOOM_OUT_16, 0);
  const HWND view = GetDlgItem(doc, kViewId);
  const int reduced = pump_counting_paints(view);
  std::printf("opened and painted at 1:16 (%d paint messages): %.2f s\n", reduced, seconds_since(start));

  start = std::chrono::steady_clock::now();
  SendMessage(hwndFrame, WM_COMMAND, IDM_ZOOM_BASE + 1, 0);
  pump_counting_paints(view);
  std::printf("painted at 1:1: %.2f s\n", seconds_since(start));

  start = std::chrono::steady_clock::now();
  // Pumping after each pair of scrolls gets that step painted; otherwise the invalid areas would
  // merge into one later paint.
  for (int i = 0; i < 20; ++i) {
    SendMessage(doc, WM_VSCROLL, SB_PAGEDOWN, 0);
    SendMessage(doc, WM_HSCROLL, SB_PAGEDOWN, 0);
    pump_counting_paints(view);
  }
  // The thumb position travels in the low word of lParam: 16,000 - 600 = 15,400, which fits in a
  // signed 16-bit value.
  SendMessage(doc, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(kSide - 600, 0));
  pump_counting_paints(view);
  std::printf("20 page scrolls each way and a jump to the end: %.2f s\n", seconds_since(start));
  std::printf("peak RSS %ld MB (limit 512 MB)\n", peak_rss_mb());
  SendMessage(doc, WM_CLOSE, 0, 0);
  // The exit status carries the result. The pixels take 16,000 × 16,000 × 3 bytes, about 732 MB,
  // so holding them all resident would break the limit.
  return peak_rss_mb() <= 512 ? 0 : 1;
}
