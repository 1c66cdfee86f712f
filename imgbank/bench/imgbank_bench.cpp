// Speed of the image store on a 6000 × 4000 24-bit picture: rows through LOCK_LINES and rectangles through
// READ_RECT, with the raster in memory and in a temporary file, against a plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "imgbank.h"
#include "imgbank_testing.h"
#include "testing.h"

namespace {

constexpr WORD kWidth = 6000;
constexpr WORD kHeight = 4000;
constexpr DWORD kRowBytes = 3 * kWidth;
constexpr DWORD kLargeBudget = 1u << 30;
constexpr DWORD kSmallBudget = 300000;  // below the reserve: the raster goes to a file

LONG make_picture(bool in_file, WORD bpp) {
  tavrin_testing::set_global_budget(in_file ? kSmallBudget : kLargeBudget);
  tag_ImgInfo info{};
  info.ImgHd.wiFilebpp = bpp;
  info.ImgHd.wiWidth = kWidth;
  info.ImgHd.wiHeight = kHeight;
  LONG img = ALLOC_IMG(&info);
  tavrin_testing::set_global_budget(kLargeBudget);  // buffers of the locks and transfers are not what is measured
  return img;
}

void bytes_processed(benchmark::State& state) {
  state.SetBytesProcessed((int64_t)state.iterations() * kRowBytes * kHeight);
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<BYTE> from(kRowBytes * kHeight, 1), to(kRowBytes * kHeight);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
  }
  bytes_processed(state);
}

void BM_LockEveryRow(benchmark::State& state) {
  LONG img = make_picture(state.range(0) == 1, 24);
  std::vector<BYTE> row(kRowBytes);
  tag_LnLock918 lock;
  for (auto _ : state) {
    for (WORD first = 0; first < kHeight; first += lock.LnNum) {
      if (LOCK_LINES(img, first, 16, &lock) != 0 || lock.LnNum == 0) return state.SkipWithError("lock failed");
      for (int i = 0; i < lock.LnNum; ++i) std::memcpy(row.data(), lock.LnTab[i], kRowBytes);
      UNLOCK_LINES(lock.h, 1);
    }
    benchmark::DoNotOptimize(row.data());
  }
  bytes_processed(state);
  FREE_IMG(img);
}

void BM_ReadRect(benchmark::State& state) {
  bool in_file = state.range(0) == 1;
  WORD mode = (WORD)state.range(1);
  WORD bpp = (WORD)state.range(2);
  LONG img = make_picture(in_file, bpp);
  std::vector<BYTE> buffer(kRowBytes * kHeight);
  RECT all{0, 0, (int16_t)kWidth, (int16_t)kHeight};
  for (auto _ : state) {
    if (READ_RECT(img, &all, buffer.data(), mode) <= 1) return state.SkipWithError("read failed");
    benchmark::DoNotOptimize(buffer.data());
  }
  bytes_processed(state);
  FREE_IMG(img);
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LockEveryRow)->ArgName("file")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// 24-bit pictures are copied in every mode; a 15-bit picture of the same size shows the converting modes.
BENCHMARK(BM_ReadRect)
    ->ArgNames({"file", "mode", "bpp"})
    ->ArgsProduct({{0, 1}, {0}, {24}})
    ->ArgsProduct({{0, 1}, {0, 2, 4, 8}, {15}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  imgbank_testing::set_temp_dir(0, "/tmp/");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
