// The code buffer's window operations. A window write is all or nothing; a refill never leaves stale bytes of
// an earlier window in front of the decoders: what the file cannot supply reads as end-of-image markers.
#include "codebuf.h"

#include <algorithm>
#include <cstring>

#include "JPEG.h"
#include "message.h"

HGLOBAL Codeh;
BYTE* pCode;
WORD Off;
BYTE* Codep;
WORD CodeBufPoint;
DWORD ComSize;
BYTE beef;

namespace {
BYTE written_last;  // the file's last byte, for the stuffing test when the window has just been emptied
}  // namespace

WORD buffer_out() {
  const UINT written = _lwrite(static_cast<HFILE>(JIfo.iFile), Codep, CodeBufPoint);
  if (written != CodeBufPoint) {
    MPError(10024, JIfo.Name);
    return 0;
  }
  ComSize += written;
  if (written) written_last = Codep[written - 1];
  CodeBufPoint = 0;
  return 1;
}

namespace {
WORD filled;
}  // namespace

UINT refill_code_window(WORD keep_from) {
  const WORD kept = keep_from < filled ? filled - keep_from : 0;
  std::memmove(Codep, Codep + keep_from, kept);
  const UINT result = _lread(static_cast<HFILE>(JIfo.iFile), Codep + kept, kCodeWindow - kept);
  const UINT got = result == static_cast<UINT>(-1) ? 0 : result;
  filled = static_cast<WORD>(kept + got);
  // A truncated file then ends at a marker, where every decoder stops, instead of in old data.
  for (UINT i = filled; i < kCodeWindow; ++i) Codep[i] = ((i - filled) & 1) ? 0xD9 : 0xFF;
  CodeBufPoint = 0;
  return result;
}

BYTE byte_before_point() { return CodeBufPoint ? Codep[CodeBufPoint - 1] : written_last; }

WORD code_window_filled() { return filled; }

bool code_cut_short(WORD position) { return filled < kCodeWindow && position + 2 > filled; }

void data_get() { refill_code_window(kCodeWindow); }

void ensure_code_bytes(WORD count) {
  if (CodeBufPoint + count > kCodeWindow) refill_code_window(CodeBufPoint);
}

WORD put_code_byte(BYTE byte) {
  if (CodeBufPoint >= kCodeWindow && !buffer_out()) return 0;
  Codep[CodeBufPoint++] = byte;
  beef = byte;
  return 1;
}

WORD put_code_bytes(const BYTE* bytes, size_t count) {
  // The window is written out only when a byte arrives with it full, as byte by byte.
  for (size_t stored = 0; stored < count;) {
    if (CodeBufPoint >= kCodeWindow && !buffer_out()) return 0;
    const size_t n = std::min<size_t>(count - stored, kCodeWindow - CodeBufPoint);
    std::memcpy(Codep + CodeBufPoint, bytes + stored, n);
    CodeBufPoint = static_cast<WORD>(CodeBufPoint + n);
    stored += n;
  }
  if (count > 0) beef = bytes[count - 1];
  return 1;
}

WORD put_code_marker(BYTE code) {
  if (CodeBufPoint >= kCodeWindow && !buffer_out()) return 0;
  Codep[CodeBufPoint++] = 0xFF;
  Codep[CodeBufPoint++] = code;
  return 1;
}
