// HANDLETODEVICE speed: a 1024 × 768 result from a 24-bit and an 8-bit picture at zoom 1, −4 and 4, per driver.
// Figures are megapixels of the result per second; the pictures are big enough that no zoom is clipped.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "display_driver.h"
#include "imgbank.h"

namespace {

constexpr int kResultWidth = 1024;
constexpr int kResultHeight = 768;
constexpr int kReduction = 4;
const char* const kDrivers[] = {"SHOWMONO.DLL", "SHOW16.DLL", "SHOW256.DLL", "SHOW16M.DLL"};

// A picture with smooth gradients and some texture, so that every dither threshold is exercised.
LONG make_picture(WORD bits_per_pixel) {
  IMGINFO info{};
  info.ImgHd.wiFilebpp = bits_per_pixel;
  info.ImgHd.wiWidth = kResultWidth * kReduction;
  info.ImgHd.wiHeight = kResultHeight * kReduction;
  for (int i = 0; i < 256; ++i) {
    info.ColTab[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
  }
  const LONG image = ALLOC_IMG(&info);
  if (imgbank_failed(image)) return image;
  const int bytes_per_pixel = bits_per_pixel / 8;
  for (WORD y = 0; y < info.ImgHd.wiHeight; ++y) {
    tag_LnLock1 lock{};
    if (imgbank_failed(LOCK_LINES(image, y, 1, &lock))) return -1;
    for (int x = 0; x < info.ImgHd.wiWidth * bytes_per_pixel; ++x) {
      lock.LnTab[0][x] = static_cast<BYTE>((x * 5 + y * 3 + ((x * y) >> 7)) & 0xFF);
    }
    UNLOCK_LINES(lock.h, 0);
  }
  return image;
}

struct Fixture {
  LONG pictures[2];  // 24-bit, 8-bit
  HANDLETODEVICEPROC to_device[4];
};

Fixture& fixture() {
  static Fixture f = [] {
    Fixture made{{make_picture(24), make_picture(8)}, {}};
    for (int d = 0; d < 4; ++d) {
      const HINSTANCE driver = LoadLibrary(kDrivers[d]);
      if (driver >= 32) {
        made.to_device[d] =
            reinterpret_cast<HANDLETODEVICEPROC>(GetProcAddress(driver, MAKEINTRESOURCE(kOrdHANDLETODEVICE)));
      }
    }
    return made;
  }();
  return f;
}

// Arguments: driver 0..3, picture 0 (24-bit) or 1 (8-bit), zoom.
void BM_HandleToDevice(benchmark::State& state) {
  Fixture& f = fixture();
  const HANDLETODEVICEPROC to_device = f.to_device[state.range(0)];
  const LONG picture = f.pictures[state.range(1)];
  const auto zoom = static_cast<int16_t>(state.range(2));
  if (!to_device || imgbank_failed(picture)) {
    state.SkipWithError("driver or picture missing");
    return;
  }
  for (auto _ : state) {
    const DWORD pair = to_device(picture, 0, 0, kResultWidth, kResultHeight, zoom, 0, nullptr);
    if (!pair) {
      state.SkipWithError("conversion failed");
      return;
    }
    GlobalFree(device_pair_bits(pair));
    GlobalFree(device_pair_header(pair));
  }
  state.SetLabel(std::string(kDrivers[state.range(0)]) + (state.range(1) == 0 ? " 24-bit" : " 8-bit") +
                 " zoom " + std::to_string(zoom));
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(kResultWidth) * kResultHeight / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_HandleToDevice)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {1, -kReduction, 4}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
