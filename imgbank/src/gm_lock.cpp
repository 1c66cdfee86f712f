// GM_LOCK and GM_UNLOCK: one slot per locked chunk, counted; a file chunk lives in a buffer while locked.
// A dirty file chunk is written back with its own length only, so the file never grows past the block.
#include "gm_file.h"
#include "gm_report.h"

namespace {

// A slot's other fields count only while wCount is above 0. GM_LOCK searches here before it takes
// a new slot, so a handle and chunk share one live slot.
int find_slot(DWORD handle, WORD chunk) {
  for (int i = 0; i < kGmLockSlots; ++i)
    if (GmLockTab[i].wCount != 0 && GmLockTab[i].dwHandle == handle && GmLockTab[i].wChunk == chunk) return i;
  return -1;
}

int lowest_free_slot() {
  for (int i = 0; i < kGmLockSlots; ++i)
    if (GmLockTab[i].wCount == 0) return i;
  return -1;
}

// Makes chunk c reachable for the slot; reports and returns the error when it cannot.
LONG fill_slot(tag_GmLockSlot& slot, const tag_GmBlock& block, WORD c) {
  if (block.wFlags == kGmFlagMemory) {
    const HGLOBAL* handles = static_cast<const HGLOBAL*>(GlobalLock(block.hChunkTab));
    HGLOBAL chunk = handles ? handles[c] : 0;
    if (handles) GlobalUnlock(block.hChunkTab);
    slot.lpMem = chunk ? static_cast<LPBYTE>(GlobalLock(chunk)) : nullptr;
    if (!slot.lpMem) return gm_report(kGmErrBadHandle);
    slot.hMem = chunk;
    return 0;
  }
  HGLOBAL buffer = GlobalAlloc(GHND, block.wChunkSize);
  LPBYTE bytes = buffer ? static_cast<LPBYTE>(GlobalLock(buffer)) : nullptr;
  if (!bytes) {
    if (buffer) GlobalFree(buffer);
    return gm_report(kGmErrNoMemory);
  }
  char name[kGmNameSize];
  gm_block_file_name(block, name);
  if (gm_file_read(name, (DWORD)c * block.wChunkSize, bytes, gm_chunk_length(block, c)) < 0) {
    GlobalUnlock(buffer);
    GlobalFree(buffer);
    return gm_report(kGmErrRead, name);
  }
  slot.hMem = buffer;
  slot.lpMem = bytes;
  return 0;
}

}  // namespace

extern "C" LONG GM_LOCK(DWORD handle, DWORD offset, LPGMLOCK lpLock) {
  tag_GmBlock* block = gm_block_of(handle);
  if (!block) return gm_report(kGmErrBadHandle);
  // An offset at or past the end is no error: the caller gets kGmNoLock, which GM_UNLOCK accepts
  // as nothing to do.
  if (offset >= block->dwSize) {
    *lpLock = GMLOCK{kGmNoLock, nullptr, 0};
    return 0;
  }
  // With 15000-byte chunks, offset 32000 falls in chunk 2 at r = 2000; the caller gets a pointer
  // to that byte and the length left, 13000 if the chunk is full.
  WORD c = (WORD)(offset / block->wChunkSize);
  WORD r = (WORD)(offset % block->wChunkSize);
  int id = find_slot(handle, c);
  if (id >= 0) {
    ++GmLockTab[id].wCount;
  } else {
    id = lowest_free_slot();
    if (id < 0) return gm_report(kGmErrNoLockSlot);
    // Built outside the table and stored only after fill_slot succeeds, so a failed lock leaves
    // the entry free.
    tag_GmLockSlot slot{handle, 0, c, nullptr, 1, 0};
    LONG failed = fill_slot(slot, *block, c);
    if (failed) return failed;
    GmLockTab[id] = slot;
  }
  *lpLock = GMLOCK{(WORD)id, GmLockTab[id].lpMem + r, (WORD)(gm_chunk_length(*block, c) - r)};
  return 0;
}

extern "C" WORD GM_UNLOCK(WORD id, WORD fUnchanged) {
  if (id == kGmNoLock) return 1;
  if (id >= kGmLockSlots) return gm_report(kGmErrBadLockId), 0;
  tag_GmLockSlot& slot = GmLockTab[id];
  if (slot.wCount == 0) return 0;
  // The mark stays until the slot is freed: a later holder that passes fUnchanged does not clear
  // it, and the write-back waits for the last unlock.
  if (!fUnchanged) slot.fDirty = 1;
  if (--slot.wCount > 0) return 1;

  WORD result = 1;
  if (HIWORD(slot.dwHandle) == kGmFileBlock) {
    tag_GmBlock* block = gm_block_of(slot.dwHandle);
    // The block is looked up afresh; if it is gone or now has fewer chunks, nothing is written,
    // but the buffer is still freed.
    if (block && slot.fDirty && slot.wChunk < block->wChunks) {
      char name[kGmNameSize];
      gm_block_file_name(*block, name);
      if (gm_file_write(name, (DWORD)slot.wChunk * block->wChunkSize, slot.lpMem,
                        gm_chunk_length(*block, slot.wChunk)) < 0)
        result = (gm_report(kGmErrWrite, name), 0);
    }
    GlobalUnlock(slot.hMem);
    GlobalFree(slot.hMem);
  } else {
    // For a memory block hMem is the block's own chunk, which already holds the changes, so it is
    // unlocked but not freed.
    GlobalUnlock(slot.hMem);
  }
  slot = tag_GmLockSlot{};
  return result;
}
