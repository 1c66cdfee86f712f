// Transferring one image and making a document of it: the transfer requests by mechanism, the image object a
// native DIB or the memory strips become, and the new untitled window.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "GBLDATA.h"
#include "dc_state.h"
#include "fileopen.h"
#include "format.h"
#include "imgbank.h"
#include "menu.h"
#include "message.h"
#include "qimchild.h"
#include "twain.h"
#include "vorta_source.h"

// DCTransferImage takes one image from the source and then ends the session on each of its paths.
// GetCompleteImage repeats the request and reports to the window through kMsgTwainData, with 1 for
// a strip to store and 0 for the finished handle. TWAIN_Input brings the three mechanisms
// together: a native DIB is converted, a memory image is completed from its last strip, and any
// other mechanism delivers an image handle directly. While strips arrive, mhImage owns the growing
// image and dcImageMemXfer describes the latest strip in hBuffer.
TW_IMAGEINFO dcImageInfo{};
TW_IMAGEMEMXFER dcImageMemXfer{};
HGLOBAL hBuffer = 0;
LONG mhImage = 0;

namespace {

constexpr int kMsgNullHandle = 130;
constexpr int kMsgLockDib = 131;
constexpr int kMsgAllocDibImage = 133;
constexpr int kMsgUnknownSize = 134;
constexpr int kMsgSetupMemXfer = 135;
constexpr int kMsgImageInfo = 136;
constexpr int kMsgAllocXferImage = 137;
constexpr int kMsgTempBuffer = 138;
constexpr int kMsgTransfer = 139;
constexpr UINT kStringUntitled = 17;
constexpr WORD kDefaultTableType = 6;
constexpr WORD kRowsPerLock = 16;
// Width and height are stored in WORD fields, so a larger side would be cut off.
constexpr LONG kMaxSide = 0xFFFF;

bool valid_image(LONG image) { return image > 0; }

bool supported_depth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24; }

// The number of colours is two to the power of the depth: 2, 16 or 256. A 24-bit image has no
// palette and gives 0.
WORD palette_size(int bits) { return bits == 24 ? 0 : static_cast<WORD>(1u << bits); }

// The header fields both kinds of transfer fill alike.
void describe(IMGINFO& info, int width, int height, int bits) {
  // Clearing first leaves palette entries that nobody fills black. The resolution comes from
  // dcImageInfo, which must therefore be filled before this call; its fraction is dropped and a
  // negative value becomes 0.
  std::memset(&info, 0, sizeof info);
  info.ImgHd.wiXdpi = static_cast<WORD>(std::max<TW_INT16>(dcImageInfo.XResolution.Whole, 0));
  info.ImgHd.wiYdpi = static_cast<WORD>(std::max<TW_INT16>(dcImageInfo.YResolution.Whole, 0));
  info.ImgHd.wiWidth = static_cast<WORD>(width);
  info.ImgHd.wiHeight = static_cast<WORD>(height);
  info.ImgHd.wiFilebpp = static_cast<WORD>(bits);
  info.ImgHd.wiClrUsed = info.ImgHd.wiClrImportant = palette_size(bits);
  if (bits == 24) GET_DEFCOLTAB(kDefaultTableType, info.ColTab);
}

// One DIB row in the stored form, never past the stored row's width.
void store_row(const BYTE* in, size_t in_bytes, BYTE* out, size_t out_bytes, int bits, int width) {
  switch (bits) {
    case 4:
      // Two packed pixels become two bytes, the left one from the high half: 0x3A gives 3 and 10.
      // With out_bytes of 7, the fourth input byte supplies only its high half.
      for (size_t i = 0; i < in_bytes && 2 * i < out_bytes; ++i) {
        out[2 * i] = in[i] >> 4;
        if (2 * i + 1 < out_bytes) out[2 * i + 1] = in[i] & 0x0F;
      }
      break;
    case 24:
      for (int x = 0; x < width; ++x) {
        // A DIB stores blue, green, red; the image object keeps the opposite order.
        out[3 * x] = in[3 * x + 2];
        out[3 * x + 1] = in[3 * x + 1];
        out[3 * x + 2] = in[3 * x];
      }
      break;
    default: std::memcpy(out, in, std::min(in_bytes, out_bytes)); break;
  }
}

bool copy_dib_rows(LONG image, const BYTE* bits, size_t stride, int height, int bit_count, int width) {
  IMGHEADER header{};
  if (imgbank_failed(GET_IMGHEADER(static_cast<DWORD>(image), &header))) return false;
  for (int first = 0; first < height; first += kRowsPerLock) {
    LNLOCK918 lock{};
    // The last block may be short: 41 rows are locked as 16, 16 and 9.
    const WORD count = static_cast<WORD>(std::min<int>(kRowsPerLock, height - first));
    if (imgbank_failed(LOCK_LINES(static_cast<DWORD>(image), static_cast<WORD>(first), count, &lock))) return false;
    for (WORD i = 0; i < lock.LnNum && i < count; ++i) {
      // DIB rows run from the bottom up, so with 41 rows image row 0 is read from DIB row 40.
      const BYTE* row = bits + static_cast<size_t>(height - 1 - (first + i)) * stride;
      store_row(row, stride, lock.LnTab[i], header.wiWidthBytes, bit_count, width);
    }
    UNLOCK_LINES(lock.h, 0);
  }
  return true;
}

// The image object a DIB becomes, from its locked bytes. A DIB whose parts do not fit in its block is refused as
// one that cannot be read.
LONG image_of_dib(const BYTE* dib, DWORD size) {
  BITMAPINFOHEADER head;
  if (size < sizeof head) {
    MPError(kMsgLockDib);
    return 0;
  }
  std::memcpy(&head, dib, sizeof head);
  const int bits = head.biBitCount;
  // A positive height is required, which excludes top-down DIBs, and so is an uncompressed one. A
  // header longer than BITMAPINFOHEADER is accepted, and the colour table is looked for after its
  // full biSize.
  if (head.biSize < sizeof head || head.biSize > size || !supported_depth(bits) || head.biCompression != 0 ||
      head.biWidth <= 0 || head.biWidth > kMaxSide || head.biHeight <= 0 || head.biHeight > kMaxSide) {
    MPError(kMsgLockDib);
    return 0;
  }
  const size_t full = palette_size(bits);
  // A count of 0, or one at or above the maximum, means a full table. An 8-bit DIB with biClrUsed
  // 16 has 16 entries, or 64 bytes; at 24 bits the result is 0 whatever the header says.
  const size_t entries = head.biClrUsed && head.biClrUsed < full ? head.biClrUsed : full;
  // Rows are padded to 32 bits: 67 pixels of 24 bits need 201 bytes and take 204.
  const size_t stride = (static_cast<size_t>(head.biWidth) * bits + 31) / 32 * 4;
  const size_t bits_at = head.biSize + entries * sizeof(RGBQUAD);
  if (bits_at + stride * static_cast<size_t>(head.biHeight) > size) {
    MPError(kMsgLockDib);
    return 0;
  }

  auto info = std::make_unique<IMGINFO>();
  describe(*info, head.biWidth, head.biHeight, bits);
  // This has to follow describe, which clears the record. For 24 bits nothing is copied and the
  // default table stays.
  std::memcpy(info->ColTab, dib + head.biSize, entries * sizeof(RGBQUAD));
  const LONG image = ALLOC_IMG(info.get());
  if (imgbank_failed(image)) {
    MPError(kMsgAllocDibImage);
    return 0;
  }
  if (!copy_dib_rows(image, dib + bits_at, stride, head.biHeight, bits, head.biWidth)) {
    // A partly copied image has no owner yet, so it is released here.
    FREE_IMG(static_cast<DWORD>(image));
    return 0;
  }
  return image;
}

// The last received strip, if it lies inside the image and inside what the source wrote.
bool strip_fits(const IMGHEADER& header) {
  const TW_IMAGEMEMXFER& s = dcImageMemXfer;
  // The sums are done in 64 bits so that large 32-bit values from the source cannot wrap around
  // and pass the checks. For 33 columns of 4 bits, row_bytes is (132 + 7) / 8 = 17.
  const uint64_t row_bytes = (uint64_t{s.Columns} * header.wiFilebpp + 7) / 8;
  return s.Columns > 0 && s.Rows > 0 && uint64_t{s.XOffset} + s.Columns <= header.wiWidth &&
         uint64_t{s.YOffset} + s.Rows <= header.wiHeight && s.BytesPerRow >= row_bytes &&
         uint64_t{s.BytesPerRow} * s.Rows <= s.BytesWritten && s.BytesWritten <= s.Memory.Length;
}

// An image object shown by a document already cannot become a second one.
bool shown_already(DWORD image) {
  for (HWND child = GetWindow(hwndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (document_image(child) == image) return true;
  return false;
}

}  // namespace

LONG Alloc_MHANDLE(const TW_IMAGEINFO* info) {
  // A size of -1 means that the source does not know it in advance, and an image object cannot be
  // allocated without it. This case has its own message; the caller adds its general one.
  if (info->ImageWidth == -1 || info->ImageLength == -1) {
    MPError(kMsgUnknownSize);
    return 0;
  }
  if (info->ImageWidth <= 0 || info->ImageWidth > kMaxSide || info->ImageLength <= 0 ||
      info->ImageLength > kMaxSide || !supported_depth(info->BitsPerPixel))
    return 0;
  IMGINFO record;
  describe(record, info->ImageWidth, info->ImageLength, info->BitsPerPixel);
  // Strips arrive without a colour table, so one is made up: entry 0 stays black from the clearing
  // and entry 1 becomes white. Eight-bit images get a grey ramp below.
  if (info->BitsPerPixel == 1) record.ColTab[1] = RGBQUAD{255, 255, 255, 0};
  if (info->BitsPerPixel == 8)
    for (int i = 0; i < 256; ++i) record.ColTab[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
  return ALLOC_IMG(&record);
}

// Source rows are repacked to the 4-byte rows WRITE_RECT reads, whatever BytesPerRow the source chose.
WORD Update_MHANDLE() {
  // The other mechanisms have no strip to store, which counts as success.
  if (bXferMech != TWSX_MEMORY) return 1;
  IMGHEADER header{};
  if (!valid_image(mhImage) || imgbank_failed(GET_IMGHEADER(static_cast<DWORD>(mhImage), &header)) ||
      !strip_fits(header))
    return 0;
  const TW_IMAGEMEMXFER& s = dcImageMemXfer;
  const size_t row_bytes = (size_t{s.Columns} * header.wiFilebpp + 7) / 8;
  // Rounds up to a multiple of four: 17 bytes become 20. The vector starts zeroed, so the padding
  // bytes are 0.
  const size_t padded = (row_bytes + 3) / 4 * 4;
  std::vector<BYTE> rows(padded * s.Rows);
  const auto* strip = static_cast<const BYTE*>(s.Memory.TheMem);
  for (size_t r = 0; r < s.Rows; ++r) std::memcpy(rows.data() + r * padded, strip + r * s.BytesPerRow, row_bytes);
  const RECT rect{static_cast<int16_t>(s.XOffset), static_cast<int16_t>(s.YOffset),
                  static_cast<int16_t>(s.XOffset + s.Columns), static_cast<int16_t>(s.YOffset + s.Rows)};
  return imgbank_failed(WRITE_RECT(static_cast<DWORD>(mhImage), &rect, rows.data(), kRectPacked, nullptr)) ? 0 : 1;
}

// The block stays locked while its rows are copied, and it remains the caller's to free.
LONG DIB_To_MHANDLE(HGLOBAL dib) {
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
  if (!bytes) {
    MPError(kMsgLockDib);
    return 0;
  }
  const LONG image = image_of_dib(bytes, GlobalSize(dib));
  GlobalUnlock(dib);
  return image;
}

TW_UINT16 GetCompleteImage(HWND window) {
  TW_UINT16 rc = TWRC_SUCCESS;
  // TWRC_SUCCESS means that a strip arrived and more will follow. The last strip comes with
  // TWRC_XFERDONE, so it is not announced here as a strip but is left to TWAIN_Input. Any other
  // code leaves the loop and goes back to the caller.
  while (rc != TWRC_XFERDONE) {
    TW_UINT32 native = 0;
    if (bXferMech == TWSX_NATIVE) {
      rc = to_source(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &native);
    } else {
      if (bXferMech == kVortaXferMech) dcImageMemXfer.Memory.Flags = kVortaMemoryFlags;
      rc = to_source(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &dcImageMemXfer);
    }
    if (rc == TWRC_SUCCESS) {
      // A strip that cannot be stored ends the transfer rather than leaving a hole in the picture.
      if (!SendMessage(window, kMsgTwainData, 1, 0)) return TWRC_FAILURE;
    } else if (rc == TWRC_XFERDONE) {
      // For memory transfer the buffer handle serves as a token that TWAIN_Input compares with
      // hBuffer. In the remaining case the source returns its image handle in BytesWritten.
      const DWORD handle = bXferMech == TWSX_NATIVE   ? native
                           : bXferMech == TWSX_MEMORY ? static_cast<DWORD>(hBuffer)
                                                      : dcImageMemXfer.BytesWritten;
      SendMessage(window, kMsgTwainData, 0, static_cast<LPARAM>(handle));
    } else {
      break;
    }
  }
  return rc;
}

void DCTransferImage(HWND window) {
  if (to_source(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &dcImageInfo) != TWRC_SUCCESS) {
    MPError(kMsgImageInfo);
    DCTerminate();
    return;
  }
  // Nothing from an earlier acquisition may be taken for a strip or a handle of this one.
  dcImageMemXfer = TW_IMAGEMEMXFER{};
  LPVOID buffer = nullptr;
  if (bXferMech == TWSX_MEMORY) {
    TW_SETUPMEMXFER setup{};
    if (to_source(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup) != TWRC_SUCCESS) {
      MPError(kMsgSetupMemXfer);
      DCTerminate();
      return;
    }
    // The image must exist before the first strip, because strips are written into it as they
    // come.
    mhImage = Alloc_MHANDLE(&dcImageInfo);
    if (!valid_image(mhImage)) {
      mhImage = 0;
      MPError(kMsgAllocXferImage);
      DCTerminate();
      return;
    }
    // A preferred size of 0 is treated like a failed allocation, and the image made above is
    // released again.
    hBuffer = setup.Preferred ? GlobalAlloc(GMEM_MOVEABLE, setup.Preferred) : 0;
    buffer = hBuffer ? GlobalLock(hBuffer) : nullptr;
    if (!buffer) {
      if (hBuffer) GlobalFree(hBuffer);
      hBuffer = 0;
      FREE_IMG(static_cast<DWORD>(mhImage));
      mhImage = 0;
      MPError(kMsgTempBuffer);
      DCTerminate();
      return;
    }
    // The flags tell the source that the application owns the buffer and passes it as a pointer.
    // The lock must therefore last until GetCompleteImage returns.
    dcImageMemXfer.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, setup.Preferred, buffer};
  }
  const TW_UINT16 rc = GetCompleteImage(window);
  // A cancel by the user is not an error and gets no message.
  if (rc != TWRC_XFERDONE && rc != TWRC_CANCEL) MPError(kMsgTransfer);
  if (bXferMech == TWSX_MEMORY) {
    GlobalUnlock(hBuffer);
    GlobalFree(hBuffer);
    hBuffer = 0;
    // After TWRC_XFERDONE the image belongs to TWAIN_Input, which takes or frees it and leaves
    // mhImage 0. Any other result leaves an incomplete image to release.
    if (valid_image(mhImage) && rc != TWRC_XFERDONE) FREE_IMG(static_cast<DWORD>(mhImage));
    mhImage = 0;
  }
  DCTerminate();
}

void TWAIN_Input(DWORD handle) {
  // A handle this program could not have been given is refused like a null one, and not freed.
  const bool foreign = bXferMech == TWSX_NATIVE   ? handle > 0xFFFF
                       : bXferMech == TWSX_MEMORY ? handle != static_cast<DWORD>(hBuffer)
                                                  : shown_already(handle);
  if (!handle || foreign) {
    MPError(kMsgNullHandle);
    DCTerminate();
    return;
  }
  const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  LONG image = 0;
  if (bXferMech == TWSX_NATIVE) {
    const auto dib = static_cast<HGLOBAL>(handle);
    image = DIB_To_MHANDLE(dib);
    // The application owns a DIB received by native transfer, so it is freed even when the
    // conversion failed.
    GlobalFree(dib);
  } else if (bXferMech == TWSX_MEMORY) {
    // Stores the last strip. On failure mhImage becomes 0, so the swap below yields no image and
    // the function stops before making a document.
    if (!Update_MHANDLE()) {
      MPError(kMsgTransfer);
      FREE_IMG(static_cast<DWORD>(mhImage));
      mhImage = 0;
    }
    // Moving the handle out leaves mhImage at 0, so DCTransferImage has nothing left to free.
    std::swap(image, mhImage);
  } else {
    IMGHEADER header{};  // the image store reports a handle that is not one of its images
    if (!imgbank_failed(GET_IMGHEADER(handle, &header))) image = static_cast<LONG>(handle);
  }
  SetCursor(previous);
  if (!valid_image(image)) return;
  char title[64] = {};
  LoadString(hInst, kStringUntitled, title, sizeof title);
  const HWND document = AddFile(image, title);
  if (!document) {
    // No window took the image, so it has to be released here.
    FREE_IMG(static_cast<DWORD>(image));
    return;
  }
  SetWindowWord(document, kDocFlags, kDocModified | kDocNoFile);
  Select_FrameMenu(document);
}
