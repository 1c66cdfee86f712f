// Reading a packed DIB's header and colour table: only uncompressed bottom-up DIBs of 1, 4, 8 or 24 bits.
// The colour table is copied no further than the entries the header says exist.
#include "core/dib_source.h"

#include <algorithm>
#include <cstring>

namespace display {
namespace {

// Larger pictures cannot be addressed by the 16-bit coordinates of the interface anyway.
constexpr LONG kMaxDimension = 0x7FFF * 16;

}  // namespace

bool read_dib_colours(const BITMAPINFO* info, DibSource& dib) {
  if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  dib.width = h.biWidth;
  dib.height = h.biHeight;
  dib.bit_count = h.biBitCount;
  dib.clr_used = h.biClrUsed;
  DWORD entries = h.biClrUsed;
  if (h.biBitCount <= 8 && (entries == 0 || entries > (1u << h.biBitCount))) entries = 1u << h.biBitCount;
  entries = std::min<DWORD>(entries, 256);
  dib.colours.fill(RGBQUAD{0, 0, 0, 0});
  std::memcpy(dib.colours.data(), reinterpret_cast<const BYTE*>(info) + h.biSize, entries * sizeof(RGBQUAD));
  return true;
}

bool read_dib(const BITMAPINFO* info, const void* bits, DibSource& dib) {
  if (!bits || !read_dib_colours(info, dib)) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biCompression != BI_RGB) return false;
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) return false;
  if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > kMaxDimension || h.biHeight > kMaxDimension) return false;
  dib.stride = ((static_cast<size_t>(h.biBitCount) * h.biWidth + 31) / 32) * 4;
  dib.bits = static_cast<const BYTE*>(bits);
  return true;
}

}  // namespace display
