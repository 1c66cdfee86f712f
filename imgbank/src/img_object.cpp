// Image objects: creation, description, colour table, resizing and freeing of a header block and a raster block.
// Only blocks of exactly the info size are accepted as image handles, so a raster handle is never taken for one.
#include <cstring>

#include "gm_report.h"
#include "gm_tables.h"
#include "img_format.h"
#include "img_object.h"

namespace {

bool is_info_block(DWORD mhImg) {
  const tag_GmBlock* block = gm_block_of(mhImg);
  return block && block->dwSize == kImgInfoSize;
}

// The position is kept in the block and shared by all its users, so each access seeks first. The
// result is the number of bytes moved or a negative error.
LONG write_at(DWORD mhImg, DWORD position, WORD count, const void* bytes) {
  if (!is_info_block(mhImg)) return gm_report(kGmErrBadHandle);
  LONG moved = GM_SEEK(mhImg, (LONG)position, 0);
  return moved < 0 ? moved : GM_WRITE(mhImg, count, bytes);
}

LONG read_at(DWORD mhImg, DWORD position, WORD count, void* bytes) {
  if (!is_info_block(mhImg)) return gm_report(kGmErrBadHandle);
  LONG moved = GM_SEEK(mhImg, (LONG)position, 0);
  return moved < 0 ? moved : GM_READ(mhImg, count, bytes);
}

// Colour-table entries first .. first + count - 1, clipped to the table.
WORD clipped_count(WORD first, WORD count) {
  if (first >= 256) return 0;
  // First 250 with count 10 gives 6, the entries 250 to 255.
  return (DWORD)first + count > 256 ? 256 - first : count;
}

}  // namespace

LONG img_read_header(DWORD mhImg, tagImgHeader& header) { return GET_IMGHEADER(mhImg, &header); }

extern "C" LONG ALLOC_IMG(LPIMGINFO lpInfo) {
  tagImgHeader& header = lpInfo->ImgHd;
  StorageShape shape;
  // img_storage_shape must be tested first, because it fills shape only when it succeeds. A 24-bit
  // picture 30000 pixels wide needs 90000 bytes a row and is refused, as wiWidthBytes has 16 bits.
  if (!img_storage_shape(header.wiFilebpp, header.wiWidth, shape) || header.wiWidth == 0 || header.wiHeight == 0 ||
      shape.dwWidthBytes > 0xFFFF || (uint64_t)header.wiHeight * shape.dwWidthBytes + 4 > kGmMaxBlockSize)
    return gm_report(kGmErrUnsupported);
  header.wiWidthBytes = (WORD)shape.dwWidthBytes;
  header.wiMembpp = shape.wMembpp;
  header.dwiImgSize = (DWORD)header.wiHeight * header.wiWidthBytes;
  header.mhRester = 0;

  LONG info = GM_ALLOC(kImgInfoSize, kImgInfoSize, 0);
  if (info < 0) return info;
  header.wReserved1 = img_rows_per_chunk(header.wiWidthBytes);
  // A chunk holds whole rows, so LOCK_LINES can hand them out without a row crossing a chunk's
  // end. A 24-bit row of 1000 pixels takes 3000 bytes, so five rows make a 15000-byte chunk.
  LONG raster = GM_ALLOC(header.dwiImgSize + 4, (WORD)(header.wiWidthBytes * header.wReserved1), 0);
  if (raster < 0) {
    GM_FREE((DWORD)info);
    return raster;
  }
  // Must be set before SET_IMGINFO stores the header, since later calls find the raster only
  // through the stored handle.
  header.mhRester = raster;
  if (header.wiImgAttr & kImgGray)
    for (int i = 0; i < 256; ++i) lpInfo->ColTab[i] = RGBQUAD{(BYTE)i, (BYTE)i, (BYTE)i, 0};
  LONG stored = SET_IMGINFO((DWORD)info, lpInfo);
  if (stored < 0) {
    GM_FREE((DWORD)raster);
    GM_FREE((DWORD)info);
    return stored;
  }
  return info;
}

extern "C" LONG FREE_IMG(DWORD mhImg) {
  tagImgHeader header;
  // The raster's handle is kept in the header block, so it has to be read before that block is
  // freed.
  LONG read = img_read_header(mhImg, header);
  if (read < 0) return read;
  // A raster that is still locked stays allocated (and reported); the header goes regardless.
  GM_FREE((DWORD)header.mhRester);
  GM_FREE(mhImg);
  return 0;
}

extern "C" LONG SET_IMGINFO(DWORD mhImg, LPIMGINFO lpInfo) {
  // The defaults are filled into the caller's own structure as well as the stored copy.
  img_apply_colour_defaults(lpInfo->ImgHd);
  return write_at(mhImg, 0, kImgInfoSize, lpInfo);
}

extern "C" LONG GET_IMGINFO(DWORD mhImg, LPIMGINFO lpInfo) { return read_at(mhImg, 0, kImgInfoSize, lpInfo); }

extern "C" LONG SET_IMGHEADER(DWORD mhImg, LPIMGHEADER lpHdr) {
  img_apply_colour_defaults(*lpHdr);
  return write_at(mhImg, 0, kImgHeaderSize, lpHdr);
}

extern "C" LONG GET_IMGHEADER(DWORD mhImg, LPIMGHEADER lpHdr) { return read_at(mhImg, 0, kImgHeaderSize, lpHdr); }

extern "C" LONG SET_COLTAB(DWORD mhImg, WORD first, WORD count, const RGBQUAD FAR* lpColors) {
  count = clipped_count(first, count);
  tagImgHeader header;
  LONG read = img_read_header(mhImg, header);
  if (read < 0) return read;
  // A gray image keeps the ramp that ALLOC_IMG gave it: the colours are ignored and the clipped
  // count is returned.
  if (header.wiImgAttr & kImgGray) return count;
  return write_at(mhImg, kImgHeaderSize + 4u * first, (WORD)(4 * count), lpColors);
}

extern "C" LONG GET_COLTAB(DWORD mhImg, WORD first, WORD count, RGBQUAD FAR* lpColors) {
  count = clipped_count(first, count);
  return read_at(mhImg, kImgHeaderSize + 4u * first, (WORD)(4 * count), lpColors);
}

extern "C" LONG GET_BMPINFOHEADER(DWORD mhImg, LPBITMAPINFOHEADER lpbi) {
  tagImgHeader header;
  LONG read = img_read_header(mhImg, header);
  if (read < 0) return read;
  BITMAPINFOHEADER bi{};
  bi.biSize = sizeof(BITMAPINFOHEADER);
  bi.biWidth = header.wiWidth;
  bi.biHeight = header.wiHeight;
  bi.biPlanes = 1;
  // This is the stored depth, not wiFilebpp: a 4-bit picture is described as 8 bits, a 16-bit one
  // as 24.
  bi.biBitCount = header.wiMembpp;
  bi.biCompression = 0;
  bi.biSizeImage = header.dwiImgSize;
  // A header without a horizontal resolution is shown at 100 dpi both ways.
  bi.biXPelsPerMeter = img_pels_per_metre(header.wiXdpi ? header.wiXdpi : 100);
  // wiYdpi counts only when wiXdpi is set. 100 dpi becomes 3937 pixels per metre.
  bi.biYPelsPerMeter = img_pels_per_metre(header.wiXdpi ? header.wiYdpi : 100);
  bi.biClrUsed = header.wiClrUsed;
  bi.biClrImportant = header.wiClrImportant;
  *lpbi = bi;
  return sizeof(BITMAPINFOHEADER);
}

extern "C" LONG REALLOC_IMG(DWORD mhImg, int16_t nRows) {
  tagImgHeader header;
  LONG read = img_read_header(mhImg, header);
  if (read < 0) return read;
  int32_t height = (int32_t)header.wiHeight + nRows;
  // Height and row width must both be above zero, because GM_REALLOC treats a size of 0 as a
  // request to free the block.
  if (height < 1 || height > 0xFFFF || (uint64_t)height * header.wiWidthBytes > kGmMaxBlockSize ||
      header.wiWidthBytes == 0)
    return gm_report(kGmErrUnsupported);
  DWORD size = (DWORD)height * header.wiWidthBytes;
  LONG raster = GM_REALLOC((DWORD)header.mhRester, size);
  // For a bad handle GM_REALLOC reports the error itself and returns 0, so only the error result
  // is made here, without a second report.
  if (raster <= 0) return raster < 0 ? raster : imgbank_error(kGmErrBadHandle);
  header.wiHeight = (WORD)height;
  header.dwiImgSize = size;
  // A raster that could not grow in memory now lives in a file block under a new handle and the
  // old one is refused, so the header must be stored again. SET_IMGHEADER leaves the colour table
  // alone.
  header.mhRester = raster;
  LONG stored = SET_IMGHEADER(mhImg, &header);
  return stored < 0 ? stored : (LONG)mhImg;
}
