// What the layer costs a picture on its way to the screen: a 1024 x 768 DIB drawn onto the screen directly and
// the way the display drivers draw (a device bitmap made from the DIB, then blitted), in bands like the program's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "windows.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kBandRows = 24;  // the program paints a 1:1 view in bands of about this many rows

// A DIB of width x height at 8 or 24 bits, with a pattern that changes along both axes.
struct Picture {
  std::vector<BYTE> info;
  std::vector<BYTE> bits;
  size_t stride = 0;
  Picture(int bit_count, int width, int height) {
    info.assign(sizeof(BITMAPINFOHEADER) + (bit_count == 8 ? 256 * sizeof(RGBQUAD) : 0), 0);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    *header = {sizeof(BITMAPINFOHEADER), width, height, 1, static_cast<WORD>(bit_count), BI_RGB, 0, 0, 0, 0, 0};
    auto* table = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; bit_count == 8 && i < 256; ++i)
      table[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
    stride = ((static_cast<size_t>(width) * bit_count + 31) / 32) * 4;
    bits.resize(stride * height);
    for (int y = 0; y < height; ++y)
      for (size_t x = 0; x < stride; ++x) bits[y * stride + x] = static_cast<BYTE>(x * 5 + y * 3 + ((x * y) >> 7));
  }
  BITMAPINFO* header() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
};

Picture& picture(int bit_count) {
  static Picture pictures[2] = {{24, kWidth * 4, kHeight * 4}, {8, kWidth * 4, kHeight * 4}};
  return pictures[bit_count == 24 ? 0 : 1];
}

std::string depth_label(int bit_count) { return std::to_string(bit_count) + "-bit"; }

// Arguments: DIB depth, then the zoom as source pixels per 4 screen pixels (4 = 1:1, 2 = 2:1 in, 16 = 1:4 out).
void BM_StretchDIBitsToScreen(benchmark::State& state) {
  const int bit_count = static_cast<int>(state.range(0)), per_four = static_cast<int>(state.range(1));
  Picture& dib = picture(bit_count);
  HDC screen = GetDC(0);
  const int source_width = kWidth * per_four / 4, source_height = kHeight * per_four / 4;
  for (auto _ : state)
    StretchDIBits(screen, 0, 0, kWidth, kHeight, 0, 0, source_width, source_height, dib.bits.data(), dib.header(),
                  DIB_RGB_COLORS, SRCCOPY);
  ReleaseDC(0, screen);
  state.SetLabel(depth_label(bit_count) + " " + std::to_string(per_four) + "/4 source pixels per screen pixel");
}
BENCHMARK(BM_StretchDIBitsToScreen)->ArgsProduct({{24, 8}, {4, 2, 8, 16}})->Unit(benchmark::kMillisecond);

// As a display driver draws its result: per band a device bitmap made from DIB rows, blitted at 1:1.
void BM_DriverBandsToScreen(benchmark::State& state) {
  const int bit_count = static_cast<int>(state.range(0));
  Picture band(bit_count, kWidth, kBandRows);
  HDC screen = GetDC(0);
  for (auto _ : state) {
    for (int top = 0; top < kHeight; top += kBandRows) {
      HDC memory = CreateCompatibleDC(screen);
      HBITMAP bitmap = CreateDIBitmap(screen, &band.header()->bmiHeader, CBM_INIT, band.bits.data(), band.header(),
                                      DIB_RGB_COLORS);
      HGDIOBJ old = SelectObject(memory, bitmap);
      BitBlt(screen, 0, top, kWidth, kBandRows, memory, 0, 0, SRCCOPY);
      SelectObject(memory, old);
      DeleteObject(bitmap);
      DeleteDC(memory);
    }
  }
  ReleaseDC(0, screen);
  state.SetLabel(depth_label(bit_count) + " in bands of " + std::to_string(kBandRows) + " rows");
}
BENCHMARK(BM_DriverBandsToScreen)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);

// A raster operation other than a copy, for comparison: the general path, pixel by pixel.
void BM_SourceInvertToScreen(benchmark::State& state) {
  Picture& dib = picture(24);
  HDC screen = GetDC(0);
  for (auto _ : state)
    StretchDIBits(screen, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, dib.bits.data(), dib.header(),
                  DIB_RGB_COLORS, SRCINVERT);
  ReleaseDC(0, screen);
}
BENCHMARK(BM_SourceInvertToScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("TAVRIN_BACKEND", "headless", 1);
  setenv("TAVRIN_SCREEN", "1024x768", 1);
  // The first drawing starts the backend and makes the screen; no benchmark should pay for that.
  HDC screen = GetDC(0);
  PatBlt(screen, 0, 0, 1, 1, BLACKNESS);
  ReleaseDC(0, screen);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
