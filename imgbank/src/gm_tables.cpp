// The block and chunk-lock tables and the checks every memory function makes before touching an entry.
// A handle is valid only when its kind matches the entry's, so a handle that outlived a move to a file is refused.
#include "gm_tables.h"

tag_GmBlock GmBlockTab[kGmBlocks];
tag_GmLockSlot GmLockTab[kGmLockSlots];

tag_GmBlock* gm_block_of(DWORD handle) {
  WORD number = LOWORD(handle);
  WORD kind = HIWORD(handle);
  if (number >= kGmBlocks) return nullptr;
  WORD flag = kind == kGmFileBlock ? kGmFlagFile : kind == kGmMemoryBlock ? kGmFlagMemory : 0;
  if (flag == 0 || GmBlockTab[number].wFlags != flag) return nullptr;
  return &GmBlockTab[number];
}

DWORD gm_chunk_count(DWORD size, WORD chunk) {
  if (size == 0 || chunk == 0 || size > kGmMaxBlockSize) return 0;
  DWORD chunks = (size - 1) / chunk + 1;
  return chunks > 0xFFFF ? 0 : chunks;
}

bool gm_block_has_locks(DWORD handle) {
  for (const tag_GmLockSlot& slot : GmLockTab)
    if (slot.wCount != 0 && slot.dwHandle == handle) return true;
  return false;
}
