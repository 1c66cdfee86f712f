// Test helpers: a driver loaded by name and bound by ordinal, small pictures built inline, results read back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display_driver.h"

struct Driver {
  const char* file;
  HINSTANCE module = 0;
  WEPPROC WEP = nullptr;
  GETHANDLEPALETTEPROC GETHANDLEPALETTE = nullptr;
  HANDLETODISPLAYPROC HANDLETODISPLAY = nullptr;
  GETDIBPALETTEPROC GETDIBPALETTE = nullptr;
  DIBTODISPLAYPROC DIBTODISPLAY = nullptr;
  GETDSPMSSTATUSPROC GETDSPMSSTATUS = nullptr;
  SETDSPMSSTATUSPROC SETDSPMSSTATUS = nullptr;
  DIBTODEVICEPROC DIBTODEVICE = nullptr;
  HANDLETODEVICEPROC HANDLETODEVICE = nullptr;
};

// Loaded once per test program and kept; the status items are put back to their start values on every call.
Driver& driver(const char* file);
void reset_status(Driver& d);

// A picture of IMGBANK; pixel(x, y) gives the bytes of one pixel (1 for indexes, 3 for red, green, blue).
struct ImageShape {
  WORD bits = 8;  // 1, 8 or 24
  int width = 1;
  int height = 1;
  bool gray = false;
  std::vector<RGBQUAD> colours = {};  // for 8-bit pictures
  std::function<std::vector<BYTE>(int x, int y)> pixel = {};
};
LONG make_image(const ImageShape& shape);

// A packed DIB: header and colour table in one block, bits in another; rows bottom-up.
struct Dib {
  std::vector<BYTE> info;
  std::vector<BYTE> bits;
  const BITMAPINFO* header() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};
// pixel(x, row) with row counted from the bottom; for 1 and 4 bits the low bits of the single byte are used.
// biClrUsed is the number of colours given, or 0 with ClrUsed::kZero (a full table of 2^bits entries).
enum class ClrUsed { kCount, kZero };
Dib make_dib(WORD bits, int width, int height, const std::vector<RGBQUAD>& colours,
             const std::function<std::vector<BYTE>(int x, int row)>& pixel, ClrUsed clr_used = ClrUsed::kCount);

// A device bitmap pair, copied out and freed.
struct DeviceResult {
  BITMAPINFOHEADER header{};
  std::vector<WORD> indexes;
  std::vector<BYTE> bits;
  DWORD stride = 0;
  DWORD bits_size = 0;  // GlobalSize of the bits block
  // The byte of pixel x in row y counted from the top of the result (the first byte for 24-bit results).
  BYTE at(int x, int y_from_top) const;
};
DeviceResult take_pair(DWORD pair);

// A pattern whose 64 bytes are all t.
std::vector<BYTE> flat_pattern(BYTE t);
