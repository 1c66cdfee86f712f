// LOCK_LINES and UNLOCK_LINES: rows handed out as pointer tables over locked raster chunks.
// Only rows that lie wholly inside a locked chunk are handed out, whatever the stored header claims, so a caller
// that writes a row of wiWidthBytes bytes never writes outside a block.
#include <cstring>

#include "gm_report.h"
#include "img_object.h"

namespace {

HGLOBAL LnLockTab[kLineLocks];

// The record's head and its row pointers are written by byte offset: the caller's record may be of either kind,
// or longer, and only its head type is known here.
void set_head(LPVOID record, WORD h, WORD rows) {
  std::memcpy(static_cast<BYTE*>(record) + offsetof(tag_LnLock1, h), &h, sizeof h);
  std::memcpy(static_cast<BYTE*>(record) + offsetof(tag_LnLock1, LnNum), &rows, sizeof rows);
}

void set_row(LPVOID record, DWORD index, LPBYTE row) {
  std::memcpy(static_cast<BYTE*>(record) + offsetof(tag_LnLock1, LnTab) + index * sizeof(LPBYTE), &row, sizeof row);
}

void release(const WORD* ids, WORD count, WORD fUnchanged) {
  for (WORD i = 0; i < count; ++i) GM_UNLOCK(ids[i], fUnchanged);
}

}  // namespace

extern "C" LONG LOCK_LINES(DWORD mhImg, WORD first, WORD count, LPVOID lpLock) {
  int id = 0;
  while (id < kLineLocks && LnLockTab[id] != 0) ++id;
  if (id == kLineLocks) return gm_report(kGmErrNoLineLock);
  tagImgHeader header;
  LONG read = img_read_header(mhImg, header);
  if (read < 0) return read;
  if (header.wiHeight == 0 || first > header.wiHeight - 1) {
    set_head(lpLock, kGmNoLock, 0);
    return 0;
  }
  if ((DWORD)first + count > header.wiHeight) count = header.wiHeight - first;
  WORD width_bytes = header.wiWidthBytes;
  if (width_bytes == 0) return gm_report(kGmErrUnsupported);

  // An image whose header lives in a file gets one chunk per call; in memory, every chunk the rows touch.
  bool one_chunk = HIWORD(mhImg) == kGmFileBlock;
  WORD rows_per_chunk = header.wReserved1 ? header.wReserved1 : 1;
  DWORD capacity = one_chunk ? 1 : ((DWORD)count + rows_per_chunk - 1) / rows_per_chunk + 2;
  HGLOBAL list = GlobalAlloc(GHND, sizeof(WORD) * (capacity + 1));
  WORD* words = list ? static_cast<WORD*>(GlobalLock(list)) : nullptr;
  if (!words) {
    if (list) GlobalFree(list);
    return gm_report(kGmErrNoMemory);
  }
  WORD* ids = words + 1;
  WORD taken = 0;
  DWORD done = 0;
  LONG failed = 0;
  do {
    GMLOCK lock;
    failed = GM_LOCK((DWORD)header.mhRester, (DWORD)(first + done) * width_bytes, &lock);
    if (failed) break;
    if (lock.h == kGmNoLock) break;  // the header claims rows the raster does not have
    ids[taken++] = lock.h;
    DWORD rows = lock.wLen / width_bytes;
    if (rows > count - done) rows = count - done;
    for (DWORD i = 0; i < rows; ++i) set_row(lpLock, done + i, lock.lpMem + i * width_bytes);
    done += rows;
    if (rows == 0) break;  // a row would cross the chunk's end
  } while (done < count && !one_chunk && taken < capacity);

  if (failed || (done == 0 && count > 0)) {
    release(ids, taken, 1);
    GlobalUnlock(list);
    GlobalFree(list);
    return failed ? failed : gm_report(kGmErrUnsupported);
  }
  words[0] = taken;
  GlobalUnlock(list);
  LnLockTab[id] = list;
  set_head(lpLock, (WORD)id, (WORD)done);
  return 0;
}

extern "C" LONG UNLOCK_LINES(WORD hLock, WORD fUnchanged) {
  if (hLock >= kLineLocks || LnLockTab[hLock] == 0) return gm_report(kGmErrBadLockId);
  HGLOBAL list = LnLockTab[hLock];
  const WORD* words = static_cast<const WORD*>(GlobalLock(list));
  if (words) {
    release(words + 1, words[0], fUnchanged);
    GlobalUnlock(list);
  }
  GlobalFree(list);
  LnLockTab[hLock] = 0;
  return 0;
}
