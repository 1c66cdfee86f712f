// Fuzz entry of the display drivers' DIB functions: a random header and colour table, random source rectangle,
// zoom, mode and pattern, through GETDIBPALETTE, DIBTODEVICE and DIBTODISPLAY of one of the four drivers. The bits
// are as many as the header promises, so that any read past them is the driver's.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "display_driver.h"
#include "fuzz_input.h"
#include "testing.h"
#include "windows.h"
#include "wingdi.h"

namespace {

// Beyond a few megapixels the bits would only cost the fuzzer time; the header alone still goes to the palette.
constexpr uint64_t kMostBitsBytes = 4u << 20;
// A requested result of more pixels is legitimate work (a 9 × 3 DIB enlarged 256 times is 1.7 megapixels) that
// would only slow the runs down; the geometry of such requests is covered by smaller ones.
constexpr int64_t kMostResultPixels = 1 << 18;

struct Driver {
  GETDIBPALETTEPROC palette;
  DIBTODEVICEPROC to_device;
  DIBTODISPLAYPROC to_display;
};

Driver load(const char* name) {
  const HINSTANCE module = LoadLibrary(name);
  if (module < 32) __builtin_trap();
  const auto bind = [&](WORD ordinal) { return GetProcAddress(module, MAKEINTRESOURCE(ordinal)); };
  return {reinterpret_cast<GETDIBPALETTEPROC>(bind(kOrdGETDIBPALETTE)),
          reinterpret_cast<DIBTODEVICEPROC>(bind(kOrdDIBTODEVICE)),
          reinterpret_cast<DIBTODISPLAYPROC>(bind(kOrdDIBTODISPLAY))};
}

const Driver& driver(unsigned which) {
  static const Driver drivers[] = {load("SHOWMONO.DLL"), load("SHOW16.DLL"), load("SHOW256.DLL"),
                                   load("SHOW16M.DLL")};
  return drivers[which % 4];
}

uint64_t bits_bytes(const BITMAPINFOHEADER& h) {
  const uint64_t width = h.biWidth < 0 ? 0 : uint64_t(h.biWidth);
  const uint64_t height = h.biHeight < 0 ? uint64_t(-int64_t(h.biHeight)) : uint64_t(h.biHeight);
  return (width * h.biBitCount + 31) / 32 * 4 * height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const Driver& d = driver(in.take<uint8_t>());
  // The one header these functions take, followed by a whole colour table.
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  for (uint8_t& b : info) b = in.take<uint8_t>();
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  const auto* bitmap_info = reinterpret_cast<const BITMAPINFO*>(info.data());
  const auto x = in.take<int16_t>(), y = in.take<int16_t>(), cx = in.take<int16_t>(), cy = in.take<int16_t>();
  const auto zoom = in.take<int16_t>(), mode = in.take<int16_t>();
  uint8_t pattern_bytes[64];
  for (uint8_t& b : pattern_bytes) b = in.take<uint8_t>();
  const uint8_t* pattern = in.take<uint8_t>() & 1 ? pattern_bytes : nullptr;

  if (const HPALETTE palette = d.palette(bitmap_info, mode)) DeleteObject(palette);
  const uint64_t needed = bits_bytes(*header);
  if (needed > kMostBitsBytes || int64_t{cx} * cy > kMostResultPixels) return 0;
  std::vector<uint8_t> bits(in.rest(), in.rest() + std::min<size_t>(in.rest_size(), needed));
  bits.resize(needed);
  const DWORD pair = d.to_device(bitmap_info, bits.data(), x, y, cx, cy, zoom, mode, pattern);
  if (pair) {
    GlobalFree(device_pair_header(pair));
    GlobalFree(device_pair_bits(pair));
  }
  const HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP target = CreateCompatibleBitmap(screen, 16, 16);
  const HGDIOBJ old = SelectObject(dc, target);
  d.to_display(dc, bitmap_info, bits.data(), x, y, 0, 0, cx, cy, zoom, mode, pattern);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  DeleteDC(screen);
  tavrin_testing::clear_message_boxes();
  return 0;
}
