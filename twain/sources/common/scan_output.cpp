// The program-facing forms of a scanned picture. Sizes are checked before any byte is written: the program's
// buffer length is the only bound a strip may use.
#include "scan_output.h"

#include <cstring>

#include "imgbank.h"

namespace {

// Colour tables exist for 1, 4 and 8 bits. Any other depth gives 0, which the callers take as a
// picture without a table.
WORD table_entries(int bits) { return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0; }

// The program's buffer, whether it sent a pointer or a handle; null when it sent neither.
BYTE* lock_buffer(const TW_MEMORY& memory) {
  // With TWMF_HANDLE set, TheMem carries a global handle in the place of a pointer and must be
  // locked first; unlock_buffer tests the same flag so that the two stay paired.
  if (memory.Flags & TWMF_HANDLE) {
    const auto handle = static_cast<HGLOBAL>(reinterpret_cast<uintptr_t>(memory.TheMem));
    return static_cast<BYTE*>(GlobalLock(handle));
  }
  return static_cast<BYTE*>(memory.TheMem);
}

void unlock_buffer(const TW_MEMORY& memory) {
  if (memory.Flags & TWMF_HANDLE) GlobalUnlock(static_cast<HGLOBAL>(reinterpret_cast<uintptr_t>(memory.TheMem)));
}

}  // namespace

// Bits are rounded up to whole 32-bit words. Ten pixels of 24 bits are 240 bits, (240 + 31) / 32 =
// 8 words, so 32 bytes of which 30 carry pixels.
int row_bytes(int width, int bits) { return (width * bits + 31) / 32 * 4; }

std::vector<RGBQUAD> grey_palette(int bits) {
  const int entries = table_entries(bits);
  std::vector<RGBQUAD> palette(static_cast<size_t>(entries));
  for (int i = 0; i < entries; ++i) {
    // Spreads the levels evenly from 0 to 255: 4 bits give steps of 17, 1 bit gives 0 and 255. For
    // 24 bits the table is empty and the loop never runs, so the division by entries - 1 is not
    // reached.
    const BYTE level = static_cast<BYTE>(i * 255 / (entries - 1));
    palette[static_cast<size_t>(i)] = RGBQUAD{level, level, level, 0};
  }
  return palette;
}

void fill_image_info(const ScanFormat& format, TW_IMAGEINFO* info) {
  *info = TW_IMAGEINFO{};
  info->XResolution = TW_FIX32{static_cast<TW_INT16>(format.dpi), 0};
  info->YResolution = info->XResolution;
  info->ImageWidth = format.width;
  info->ImageLength = format.height;
  const bool colour = format.bits == 24;
  info->SamplesPerPixel = colour ? 3 : 1;
  // Only the samples in use are filled; the others keep the zero from the reset above.
  for (int i = 0; i < info->SamplesPerPixel; ++i) info->BitsPerSample[i] = static_cast<TW_INT16>(colour ? 8 : format.bits);
  info->BitsPerPixel = static_cast<TW_INT16>(format.bits);
  info->Planar = FALSE;
  info->PixelType = colour ? TWPT_RGB : format.bits == 1 ? TWPT_BW : TWPT_GRAY;
  info->Compression = TWCP_NONE;
}

HGLOBAL make_native_dib(const ScanFormat& format, const BYTE* rows) {
  const size_t stride = static_cast<size_t>(row_bytes(format.width, format.bits));
  const size_t height = static_cast<size_t>(format.height);
  const std::vector<RGBQUAD> palette = grey_palette(format.bits);
  const size_t header = sizeof(BITMAPINFOHEADER) + palette.size() * sizeof(RGBQUAD);
  // The total must fit the DWORD that GlobalAlloc takes. The header is subtracted from the limit
  // instead of added to the product. Sizes below 1 are refused first, because a negative height
  // would have become a huge size_t.
  if (format.width < 1 || format.height < 1 || stride * height > 0xFFFFFFFFu - header) return 0;
  const HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(header + stride * height));
  if (!dib) return 0;
  auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = format.width;
  info.biHeight = format.height;
  info.biPlanes = 1;
  info.biBitCount = static_cast<WORD>(format.bits);
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(stride * height);
  // An inch is 254 tenths of a millimetre, so 300 dpi gives 3000000 / 254 = 11811 pixels per
  // metre.
  const LONG per_metre = static_cast<LONG>(format.dpi * 10000L / 254);
  info.biXPelsPerMeter = per_metre;
  info.biYPelsPerMeter = per_metre;
  std::memcpy(bytes, &info, sizeof info);
  if (!palette.empty()) std::memcpy(bytes + sizeof info, palette.data(), palette.size() * sizeof(RGBQUAD));
  for (size_t y = 0; y < height; ++y) {
    // The rows arrive top-down and a DIB stores them bottom-up: with a height of 3, row 0 lands in
    // place 2.
    BYTE* out = bytes + header + (height - 1 - y) * stride;
    const BYTE* in = rows + y * stride;
    std::memcpy(out, in, stride);
    if (format.bits == 24) {
      // Red and blue change places in the copy, so the caller's rows stay as they were.
      for (int x = 0; x < format.width; ++x) std::swap(out[x * 3], out[x * 3 + 2]);
    }
  }
  GlobalUnlock(dib);
  return dib;
}

DWORD make_image_object(const ScanFormat& format, const BYTE* rows) {
  IMGINFO info{};
  info.ImgHd.wiXdpi = static_cast<WORD>(format.dpi);
  info.ImgHd.wiYdpi = static_cast<WORD>(format.dpi);
  info.ImgHd.wiFilebpp = static_cast<WORD>(format.bits);
  info.ImgHd.wiWidth = static_cast<WORD>(format.width);
  info.ImgHd.wiHeight = static_cast<WORD>(format.height);
  info.ImgHd.wiClrUsed = info.ImgHd.wiClrImportant = table_entries(format.bits);
  const std::vector<RGBQUAD> palette = grey_palette(format.bits);
  std::copy(palette.begin(), palette.end(), info.ColTab);
  // ALLOC_IMG answers with either an image or a failure value, so the result is tested as a signed
  // number before it is used as a handle. The rows then go in as they are, without the reversal
  // and colour swap of make_native_dib.
  const LONG image = ALLOC_IMG(&info);
  if (image == 0 || imgbank_failed(image)) return 0;
  RECT all{0, 0, static_cast<int16_t>(format.width), static_cast<int16_t>(format.height)};
  if (imgbank_failed(WRITE_RECT(static_cast<DWORD>(image), &all, rows, kRectPacked, nullptr))) {
    // An image whose rows could not be written is released here, since the caller only gets 0 and
    // could not free it.
    FREE_IMG(static_cast<DWORD>(image));
    return 0;
  }
  return static_cast<DWORD>(image);
}

TW_UINT16 deliver_strip(const ScanFormat& format, pTW_IMAGEMEMXFER xfer, int* next_row, const RowReader& read_row,
                        TW_UINT16* condition) {
  const TW_UINT32 stride = static_cast<TW_UINT32>(row_bytes(format.width, format.bits));
  BYTE* buffer = lock_buffer(xfer->Memory);
  // Demanding one full row also makes room at least 1 below, so a successful strip moves forward.
  if (!buffer || xfer->Memory.Length < stride) {
    if (buffer) unlock_buffer(xfer->Memory);
    *condition = TWCC_BADVALUE;
    return TWRC_FAILURE;
  }
  const TW_UINT32 room = xfer->Memory.Length / stride;
  const TW_UINT32 left = static_cast<TW_UINT32>(format.height - *next_row);
  // With a stride of 100, a buffer of 1050 bytes has room for 10 rows. At row 20 of 25 only 5 are
  // left, so 5 are delivered and the answer is TWRC_XFERDONE.
  const TW_UINT32 rows = room < left ? room : left;
  TW_UINT16 rc = TWRC_SUCCESS;
  TW_UINT32 done = 0;
  // The reader is given the row's number in the whole picture, while the place in the buffer
  // counts from the strip's start.
  for (; done < rows && rc == TWRC_SUCCESS; ++done) rc = read_row(*next_row + static_cast<int>(done), buffer + done * stride);
  unlock_buffer(xfer->Memory);
  // When the reader stops, *next_row and the result fields of xfer stay untouched, although some
  // rows may already be in the buffer.
  if (rc != TWRC_SUCCESS) return rc;
  xfer->Compression = TWCP_NONE;
  xfer->BytesPerRow = stride;
  xfer->Columns = static_cast<TW_UINT32>(format.width);
  xfer->Rows = rows;
  xfer->XOffset = 0;
  xfer->YOffset = static_cast<TW_UINT32>(*next_row);
  xfer->BytesWritten = rows * stride;
  *next_row += static_cast<int>(rows);
  return *next_row >= format.height ? TWRC_XFERDONE : TWRC_SUCCESS;
}
