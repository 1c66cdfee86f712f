// Device bitmaps: monochrome and display-compatible bitmaps, and their exchange with device-independent bitmaps.
// Sizes are bounded (at most 32767 on a side and 32 mega-pixels) so a bad request fails instead of exhausting memory.
#include <algorithm>
#include <cstring>

#include "gdi/dc_target.h"
#include "gdi/device_colors.h"
#include "gdi/dib_source.h"

namespace {

// The side limit alone would still admit 32767 x 32767, over a thousand million pixels.
constexpr long kMaxPixels = 32L * 1024 * 1024;

// Returns 0 for a size out of bounds. A zero side also overrides the requested depth, so callers
// must take the size from the surface and not from their own arguments.
HBITMAP make_bitmap(int width, int height, int bits_pixel) {
  if (width < 0 || height < 0 || width > 32767 || height > 32767 || long(width) * height > kMaxPixels) return 0;
  if (width == 0 || height == 0) {  // as classically: a 1x1 monochrome bitmap
    width = height = 1;
    bits_pixel = 1;
  }
  return gdi_add({false, 0, BitmapObject{Surface(width, height), bits_pixel, 0}});
}

// Copies DIB rows start..start+lines-1 into the bitmap, where bits begins with row start, not row
// 0. Returns the number of rows taken from the DIB, including those that fall outside the surface,
// or 0 if the DIB is not usable.
int fill_from_dib(HDC hdc, BitmapObject& bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                  UINT usage) {
  DeviceContext* dc = dc_get(hdc);
  DibSource dib;
  static DeviceContext plain;  // without a DC, colours map as through the default palette
  if (!dib_source(dc ? *dc : plain, info, bits, usage, bitmap.bits_pixel == 1, dib)) return 0;
  const int first = static_cast<int>(start);
  const int count = std::min<int>(static_cast<int>(lines), dib.height - std::min(first, dib.height));
  Surface& s = bitmap.surface;
  for (int r = 0; r < count; ++r) {
    // On a surface 100 high with start 10, the first row handed over lands on y = 89.
    const int y = s.height - 1 - (first + r);  // DIB rows count from the bottom
    if (y < 0 || y >= s.height) continue;
    // The default run reads from column 0; surface columns beyond the DIB's width keep their
    // pixels.
    dib.read_row(r, ColumnRun{}, std::min(s.width, dib.width), s.row(y));
  }
  return count;
}

}  // namespace

extern "C" {

// Rows in bits run from the top down, unlike those of a DIB. Any depth but 1 is kept as 32, and
// monochrome pixels are held as 0 or 0xFFFFFF.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_pixel, const void* bits) {
  if (planes != 1) return 0;
  const int depth = bits_pixel == 1 ? 1 : 32;
  const HBITMAP h = make_bitmap(width, height, depth);
  BitmapObject* bitmap = gdi_get<BitmapObject>(h);
  if (!bitmap || !bits) return h;
  Surface& s = bitmap->surface;
  const uint8_t* in = static_cast<const uint8_t*>(bits);
  if (depth == 1) {
    // A width of 17 takes 4 bytes per row. The leftmost pixel is the highest bit, so x = 10 is bit
    // 5 of byte 1.
    const size_t stride = ((static_cast<size_t>(s.width) + 15) / 16) * 2;  // rows are word-aligned
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        s.row(y)[x] = (in[y * stride + (x >> 3)] >> (7 - (x & 7))) & 1 ? 0xFFFFFF : 0;
  } else if (bits_pixel == 24 || bits_pixel == 32) {
    // Word alignment here too: 3 pixels at 24 bits fill 9 bytes, padded to 10, where a DIB row
    // would take 12.
    const size_t bpp = bits_pixel / 8, stride = ((static_cast<size_t>(s.width) * bpp + 1) / 2) * 2;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        // Bytes come as blue, green, red; the fourth byte of a 32-bit pixel is ignored.
        const uint8_t* p = in + y * stride + x * bpp;
        s.row(y)[x] = nearest_device_pixel((p[2] << 16) | (p[1] << 8) | p[0]);
      }
  }
  return h;
}

// A memory DC passes on the depth of its selected bitmap, whatever the display's depth; any other
// DC follows the display.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  const DeviceContext* dc = dc_get(hdc);
  if (!dc) return 0;
  bool mono = dc->kind != DcKind::Memory && display_depth() == 1;
  if (dc->kind == DcKind::Memory) {
    const BitmapObject* selected = gdi_get<BitmapObject>(dc->state.bitmap);
    mono = selected && selected->bits_pixel == 1;
  }
  return make_bitmap(width, height, mono ? 1 : 32);
}

// The size comes from header, while the pixels are described by info. Without CBM_INIT, bits and
// info are not read.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (!header || header->biSize < sizeof(BITMAPINFOHEADER)) return 0;
  // The sign of the height only tells the row order, so it is dropped for the size.
  const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  if (header->biWidth <= 0 || header->biWidth > 32767 || height <= 0 || height > 32767) return 0;
  const HBITMAP h = make_bitmap(header->biWidth, height, 32);
  BitmapObject* bitmap = gdi_get<BitmapObject>(h);
  if (!bitmap) return 0;
  // A bitmap that could not be filled is deleted here, because the caller gets 0 and would have no
  // handle to free it with.
  if ((init & CBM_INIT) && !fill_from_dib(hdc, *bitmap, 0, static_cast<UINT>(height), bits, info, usage)) {
    DeleteObject(h);
    return 0;
  }
  return h;
}

int SetDIBits(HDC hdc, HBITMAP hbitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  BitmapObject* bitmap = gdi_get<BitmapObject>(hbitmap);
  return bitmap ? fill_from_dib(hdc, *bitmap, start, lines, bits, info, usage) : 0;
}

// Writes rows bottom-up, starting with DIB row start at the beginning of bits. The header is
// filled in even when bits is null, so a first call can ask for the size.
int GetDIBits(HDC, HBITMAP hbitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT) {
  const BitmapObject* bitmap = gdi_get<BitmapObject>(hbitmap);
  if (!bitmap || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  const Surface& s = bitmap->surface;
  // A request for another depth, such as 8, is turned into 24, so the buffer must be sized from
  // the header as returned.
  if (h.biBitCount != 24 && h.biBitCount != 32) h.biBitCount = 24;
  h.biWidth = s.width;
  h.biHeight = s.height;
  h.biPlanes = 1;
  h.biCompression = BI_RGB;
  // Rows are padded to 4 bytes: 5 pixels at 24 bits take 16. The image size covers the whole
  // bitmap, not just the lines asked for.
  const size_t bpp = h.biBitCount / 8, stride = ((static_cast<size_t>(s.width) * bpp + 3) / 4) * 4;
  h.biSizeImage = static_cast<DWORD>(stride * s.height);
  if (!bits) return static_cast<int>(s.height);
  uint8_t* out = static_cast<uint8_t*>(bits);
  int done = 0;
  for (UINT r = 0; r < lines && static_cast<int>(start + r) < s.height; ++r, ++done) {
    const uint32_t* row = s.row(s.height - 1 - static_cast<int>(start + r));
    uint8_t* o = out + r * stride;
    for (int x = 0; x < s.width; ++x) {
      o[x * bpp] = row[x] & 0xFF;
      o[x * bpp + 1] = (row[x] >> 8) & 0xFF;
      o[x * bpp + 2] = (row[x] >> 16) & 0xFF;
      if (bpp == 4) o[x * bpp + 3] = 0;
    }
  }
  return done;
}

}  // extern "C"
