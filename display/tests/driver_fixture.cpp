// Test helpers: a driver loaded by name and bound by ordinal, small pictures built inline, results read back.
#include "driver_fixture.h"

#include <cstring>
#include <map>

// Gives the tests a driver to call, pictures to feed it and a way to read back what it returns.
// Function pointers are bound once per file name and shared by later callers, so driver settings
// are reset on each request. Pictures come from a per-pixel callback, packed either into
// image-store rows locked one at a time or into a plain DIB buffer. A device result is copied into
// vectors and its global blocks are freed, so a pair can be taken only once.
Driver& driver(const char* file) {
  static std::map<std::string, Driver> loaded;
  // The key is a copied string, so equal names share an entry; map nodes don't move, so returned
  // references survive later loads.
  auto [it, inserted] = loaded.try_emplace(file, Driver{file});
  Driver& d = it->second;
  if (inserted) {
    d.module = LoadLibrary(file);
    // LoadLibrary reports errors as values below 32.
    EXPECT_GE(d.module, 32) << file;
    const auto bind = [&](WORD ordinal) { return GetProcAddress(d.module, MAKEINTRESOURCE(ordinal)); };
    d.WEP = reinterpret_cast<WEPPROC>(bind(kOrdDriverWEP));
    d.GETHANDLEPALETTE = reinterpret_cast<GETHANDLEPALETTEPROC>(bind(kOrdGETHANDLEPALETTE));
    d.HANDLETODISPLAY = reinterpret_cast<HANDLETODISPLAYPROC>(bind(kOrdHANDLETODISPLAY));
    d.GETDIBPALETTE = reinterpret_cast<GETDIBPALETTEPROC>(bind(kOrdGETDIBPALETTE));
    d.DIBTODISPLAY = reinterpret_cast<DIBTODISPLAYPROC>(bind(kOrdDIBTODISPLAY));
    d.GETDSPMSSTATUS = reinterpret_cast<GETDSPMSSTATUSPROC>(bind(kOrdGETDSPMSSTATUS));
    d.SETDSPMSSTATUS = reinterpret_cast<SETDSPMSSTATUSPROC>(bind(kOrdSETDSPMSSTATUS));
    d.DIBTODEVICE = reinterpret_cast<DIBTODEVICEPROC>(bind(kOrdDIBTODEVICE));
    d.HANDLETODEVICE = reinterpret_cast<HANDLETODEVICEPROC>(bind(kOrdHANDLETODEVICE));
  }
  reset_status(d);
  return d;
}

void reset_status(Driver& d) {
  // The pointer is null when the ordinal was not found.
  if (!d.SETDSPMSSTATUS) return;
  for (int16_t item : {kDspRedGamma, kDspGreenGamma, kDspBlueGamma}) d.SETDSPMSSTATUS(item, 200);
  d.SETDSPMSSTATUS(kDspThreshold, 50);
  d.SETDSPMSSTATUS(kDspMatrix, 0);
}

LONG make_image(const ImageShape& shape) {
  IMGINFO info{};
  info.ImgHd.wiFilebpp = shape.bits;
  info.ImgHd.wiWidth = static_cast<WORD>(shape.width);
  info.ImgHd.wiHeight = static_cast<WORD>(shape.height);
  info.ImgHd.wiImgAttr = shape.gray ? kImgGray : 0;
  if (shape.bits == 1) {
    info.ColTab[0] = RGBQUAD{0, 0, 0, 0};
    info.ColTab[1] = RGBQUAD{255, 255, 255, 0};
  }
  // Runs after the black and white defaults, so given colours replace them from index 0; entries
  // beyond 256 are dropped.
  for (size_t i = 0; i < shape.colours.size() && i < 256; ++i) info.ColTab[i] = shape.colours[i];
  const LONG image = ALLOC_IMG(&info);
  EXPECT_FALSE(imgbank_failed(image));
  for (int y = 0; y < shape.height; ++y) {
    tag_LnLock1 lock{};
    EXPECT_EQ(LOCK_LINES(image, static_cast<WORD>(y), 1, &lock), 0);
    BYTE* row = lock.LnTab[0];
    // Nothing here sets wiWidthBytes; it relies on ALLOC_IMG filling it in through the pointer.
    std::memset(row, 0, info.ImgHd.wiWidthBytes);
    for (int x = 0; x < shape.width; ++x) {
      const std::vector<BYTE> p = shape.pixel(x, y);
      if (shape.bits == 1) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
        if (p[0] & 1) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      } else {
        std::memcpy(row + x * (shape.bits / 8), p.data(), shape.bits / 8);
      }
    }
    UNLOCK_LINES(lock.h, 0);
  }
  return image;
}

Dib make_dib(WORD bits, int width, int height, const std::vector<RGBQUAD>& colours,
             const std::function<std::vector<BYTE>(int x, int row)>& pixel, ClrUsed clr_used) {
  Dib dib;
  dib.info.resize(sizeof(BITMAPINFOHEADER) + colours.size() * sizeof(RGBQUAD));
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = bits;
  h.biClrUsed = clr_used == ClrUsed::kZero ? 0 : static_cast<DWORD>(colours.size());
  std::memcpy(dib.info.data(), &h, sizeof h);
  if (!colours.empty()) std::memcpy(dib.info.data() + sizeof h, colours.data(), colours.size() * sizeof(RGBQUAD));
  // Rows are padded to 4 bytes: 3 pixels of 24 bits take 9 bytes, giving a stride of 12.
  const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  dib.bits.assign(stride * height, 0);
  for (int row = 0; row < height; ++row) {
    BYTE* out = dib.bits.data() + row * stride;
    for (int x = 0; x < width; ++x) {
      const std::vector<BYTE> p = pixel(x, row);
      if (bits == 1) {
        if (p[0] & 1) out[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      } else if (bits == 4) {
        // Even x takes the high half: values 5 and 10 make 0x5A.
        out[x / 2] |= static_cast<BYTE>((p[0] & 15) << ((x & 1) ? 0 : 4));
      } else {
        std::memcpy(out + x * (bits / 8), p.data(), bits / 8);
      }
    }
  }
  return dib;
}

BYTE DeviceResult::at(int x, int y_from_top) const {
  // Rows are stored bottom-up: with height 10, y 0 reads row 9.
  const int row = header.biHeight - 1 - y_from_top;
  return bits.at(static_cast<size_t>(row) * stride + static_cast<size_t>(x) * (header.biBitCount / 8));
}

DeviceResult take_pair(DWORD pair) {
  DeviceResult result;
  const HGLOBAL header = device_pair_header(pair);
  const HGLOBAL bits = device_pair_bits(pair);
  EXPECT_EQ(GlobalSize(header), kDeviceHeaderSize);
  const auto* info = static_cast<const BYTE*>(GlobalLock(header));
  std::memcpy(&result.header, info, sizeof result.header);
  result.indexes.resize(256);
  // The 256 WORD palette indexes directly follow the header.
  std::memcpy(result.indexes.data(), info + sizeof(BITMAPINFOHEADER), 512);
  result.stride = ((static_cast<DWORD>(result.header.biBitCount) * result.header.biWidth + 31) / 32) * 4;
  result.bits_size = GlobalSize(bits);
  const auto* data = static_cast<const BYTE*>(GlobalLock(bits));
  result.bits.assign(data, data + result.bits_size);
  GlobalUnlock(bits);
  GlobalUnlock(header);
  // GlobalFree returns 0 on success; both blocks are already copied and unlocked.
  EXPECT_EQ(GlobalFree(bits), 0);
  EXPECT_EQ(GlobalFree(header), 0);
  return result;
}

// One threshold throughout makes dithering independent of pixel position.
std::vector<BYTE> flat_pattern(BYTE t) { return std::vector<BYTE>(64, t); }
