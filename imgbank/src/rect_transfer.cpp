// READ_RECT and WRITE_RECT: a rectangle moved row by row between a caller's buffer and the picture's raster.
// Every row goes through the raster's position, read and write, so the picture may live in memory or a file.
#include <cstring>

#include "gm_report.h"
#include "img_object.h"
#include "rect_convert.h"

namespace {

constexpr DWORD kSlack = 8;  // bytes behind a stored row that the bit realignment may look at
constexpr LONG kGoOn = -1;   // prepare's answer when there are rows to move (never an error result)

struct Transfer {
  tagImgHeader header;
  RowPlan plan;
  WORD left, top;
  DWORD width, height;
  DWORD caller_stride;  // caller row with its fill bytes
  DWORD span;           // stored bytes per row of the rectangle
  DWORD first_byte;     // of the rectangle's top row
};

DWORD round_up4(DWORD n) { return (n + 3) & ~3u; }

// Reads the header and clips the rectangle; returns kGoOn, or the call's result (0, 1 or an error).
LONG prepare(DWORD mhImg, LPCRECT lpRect, WORD mode, Transfer& t) {
  LONG read = img_read_header(mhImg, t.header);
  if (read < 0) return read;
  const tagImgHeader& h = t.header;
  WORD left = (WORD)lpRect->left, top = (WORD)lpRect->top;
  WORD right = (WORD)lpRect->right, bottom = (WORD)lpRect->bottom;
  if (h.wiWidth == 0 || h.wiHeight == 0 || top >= h.wiHeight || left >= h.wiWidth) return 0;
  if (right > h.wiWidth) right = h.wiWidth;
  if (bottom > h.wiHeight) bottom = h.wiHeight;
  if (right <= left || bottom <= top) return 0;
  if (!rect_plan(h.wiFilebpp, (h.wiImgAttr & kImgGray) != 0, mode, t.plan)) return gm_report(kGmErrUnsupported);
  if (t.plan.conversion == Conversion::Unsupported) return 1;
  t.left = left;
  t.top = top;
  t.width = right - left;
  t.height = bottom - top;
  t.caller_stride = round_up4(rect_caller_row(t.plan, t.width));
  t.span = rect_stored_span(t.plan, left, t.width);
  // A header rewritten by its owner may no longer match its raster; such a row cannot be moved in one transfer.
  if (t.span > 0xFFFF) return gm_report(kGmErrUnsupported);
  DWORD pixel_bytes = t.plan.depth == 1 ? left / 8 : t.plan.depth >= 12 ? 3u * left : left;
  t.first_byte = (DWORD)top * h.wiWidthBytes + pixel_bytes;
  return kGoOn;
}

// A zeroed row buffer of local memory, freed when the transfer ends.
class RowBuffer {
 public:
  explicit RowBuffer(DWORD size) : m_handle(LocalAlloc(LPTR, size)) {
    m_bytes = m_handle ? static_cast<BYTE*>(LocalLock(m_handle)) : nullptr;
  }
  ~RowBuffer() {
    if (m_handle) {
      LocalUnlock(m_handle);
      LocalFree(m_handle);
    }
  }
  RowBuffer(const RowBuffer&) = delete;
  RowBuffer& operator=(const RowBuffer&) = delete;
  BYTE* bytes() const { return m_bytes; }

 private:
  HLOCAL m_handle;
  BYTE* m_bytes;
};

LONG seek_row(DWORD raster, const Transfer& t, DWORD row) {
  return GM_SEEK(raster, (LONG)(t.first_byte + row * t.header.wiWidthBytes), 0);
}

}  // namespace

extern "C" LONG READ_RECT(DWORD mhImg, LPCRECT lpRect, LPVOID lpBuf, WORD mode) {
  Transfer t;
  LONG prepared = prepare(mhImg, lpRect, mode, t);
  if (prepared != kGoOn) return prepared;
  RowBuffer row(t.span + kSlack);
  if (!row.bytes()) return gm_report(kGmErrNoMemory);
  LevelTables levels;
  rect_build_levels(t.plan.bits, levels);
  DWORD raster = (DWORD)t.header.mhRester;
  DWORD row_length = rect_caller_row(t.plan, t.width);
  BYTE* caller = static_cast<BYTE*>(lpBuf);
  for (DWORD r = 0; r < t.height; ++r, caller += t.caller_stride) {
    LONG result = seek_row(raster, t, r);
    bool direct = t.plan.conversion == Conversion::Copy;
    if (result >= 0) result = GM_READ(raster, (WORD)t.span, direct ? caller : row.bytes());
    if (result < 0) return result;
    if (!direct) rect_read_row(t.plan, levels, row.bytes(), t.left, t.width, caller);
    std::memset(caller + row_length, 0, t.caller_stride - row_length);
  }
  return (LONG)(t.height * t.caller_stride);
}

extern "C" LONG WRITE_RECT(DWORD mhImg, LPCRECT lpRect, const void FAR* lpBuf, WORD mode, const BYTE FAR* lpMask) {
  Transfer t;
  LONG prepared = prepare(mhImg, lpRect, mode, t);
  if (prepared != kGoOn) return prepared;
  RowBuffer row(t.span + kSlack);
  if (!row.bytes()) return gm_report(kGmErrNoMemory);
  LevelTables levels;
  rect_build_levels(t.plan.bits, levels);
  DWORD raster = (DWORD)t.header.mhRester;
  bool direct = rect_writes_whole_bytes(t.plan) && !lpMask;
  const BYTE* caller = static_cast<const BYTE*>(lpBuf);
  for (DWORD r = 0; r < t.height; ++r, caller += t.caller_stride) {
    const BYTE* mask = lpMask ? lpMask + r * t.caller_stride : nullptr;
    LONG result = seek_row(raster, t, r);
    if (result < 0) return result;
    if (!direct) {
      result = GM_READ(raster, (WORD)t.span, row.bytes());
      if (result >= 0) result = seek_row(raster, t, r);
      if (result < 0) return result;
      rect_write_row(t.plan, levels, caller, mask, t.left, t.width, row.bytes());
    }
    result = GM_WRITE(raster, (WORD)t.span, direct ? caller : row.bytes());
    if (result < 0) return result;
  }
  return (LONG)(t.height * t.caller_stride);
}
