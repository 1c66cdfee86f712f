// What painting costs the user: a full repaint of a 1024 x 768 view of a 24-bit picture at 1:1, and the time from
// a freshly read 24-megapixel picture to its first band on the screen. CPU time, on the headless screen.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "GBLDATA.h"
#include "bench_program.h"
#include "fileopen.h"
#include "imgbank.h"
#include "qimchild.h"

namespace {

HWND open_document(int width, int height) {
  const HWND doc = AddFile(make_bench_image(width, height), "bench");
  if (doc) SendMessage(hwndMDIClient, WM_MDIMAXIMIZE, doc, 0);
  pump_counting_paints(GetDlgItem(doc, kViewId));
  return doc;
}

void close_document(HWND doc) {
  SendMessage(doc, WM_CLOSE, 0, 0);
  pump_counting_paints(0);
}

void BM_FullRepaint1024x768(benchmark::State& state) {
  const HWND doc = open_document(1024, 768);
  const HWND view = GetDlgItem(doc, kViewId);
  RECT client;
  GetClientRect(view, &client);
  int paints = 0;
  for (auto _ : state) {
    InvalidateRect(view, nullptr, FALSE);
    paints = pump_counting_paints(view);
  }
  state.counters["view_w"] = client.right;
  state.counters["view_h"] = client.bottom;
  state.counters["paint_messages"] = paints;
  close_document(doc);
}
BENCHMARK(BM_FullRepaint1024x768)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// From the image object that a reader has just made to the first band drawn: the document's creation, the
// layout step, the recording paint message and the first band.
void BM_FirstBandOf24Megapixels(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const LONG image = make_bench_image(6000, 4000);
    state.ResumeTiming();
    const HWND doc = AddFile(image, "bench");
    pump_until_paints(GetDlgItem(doc, kViewId), 2);
    state.PauseTiming();
    close_document(doc);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstBandOf24Megapixels)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // Room for a 1024 x 768 view inside a maximised frame and document.
  setenv("TAVRIN_SCREEN", "1100x900", 0);
  setenv("TAVRIN_BACKEND", "headless", 1);
  if (!start_bench_program()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
