// GM_SEEK, GM_READ, GM_WRITE: a block read and written like a file, never past its size.
// File blocks stay coherent with their locked chunks: reads see unsaved changes, writes reach the buffers too.
#include <algorithm>
#include <cstring>

#include "gm_file.h"
#include "gm_report.h"

namespace {

enum class Copy { ToCaller, ToBlock };

// Copies between a memory block and the caller chunk by chunk; false when a chunk cannot be reached.
bool copy_memory(const tag_GmBlock& block, DWORD pos, BYTE* caller, DWORD count, Copy direction) {
  const HGLOBAL* handles = static_cast<const HGLOBAL*>(GlobalLock(block.hChunkTab));
  if (!handles) return false;
  WORD c = (WORD)(pos / block.wChunkSize);
  DWORD offset = pos % block.wChunkSize;
  bool ok = true;
  while (ok && count > 0) {
    BYTE* chunk = static_cast<BYTE*>(GlobalLock(handles[c]));
    ok = chunk != nullptr;
    if (!ok) break;
    DWORD piece = std::min<DWORD>(count, gm_chunk_length(block, c) - offset);
    if (direction == Copy::ToCaller)
      std::memcpy(caller, chunk + offset, piece);
    else
      std::memcpy(chunk + offset, caller, piece);
    GlobalUnlock(handles[c]);
    caller += piece;
    count -= piece;
    offset = 0;
    ++c;
  }
  GlobalUnlock(block.hChunkTab);
  return ok;
}

// The bytes [pos, pos + count) that also sit in locked chunk buffers of a file block are taken from (or given
// to) those buffers, which hold the newest content until they are written back.
void sync_locked_chunks(DWORD handle, const tag_GmBlock& block, DWORD pos, BYTE* caller, DWORD count,
                        Copy direction) {
  for (tag_GmLockSlot& slot : GmLockTab) {
    if (slot.wCount == 0 || slot.dwHandle != handle) continue;
    DWORD start = (DWORD)slot.wChunk * block.wChunkSize;
    DWORD end = start + gm_chunk_length(block, slot.wChunk);
    DWORD from = std::max(start, pos), to = std::min(end, pos + count);
    if (from >= to) continue;
    if (direction == Copy::ToCaller)
      std::memcpy(caller + (from - pos), slot.lpMem + (from - start), to - from);
    else
      std::memcpy(slot.lpMem + (from - start), caller + (from - pos), to - from);
  }
}

LONG transfer(DWORD handle, WORD count, BYTE* caller, Copy direction) {
  tag_GmBlock* block = gm_block_of(handle);
  if (!block) return gm_report(kGmErrBadHandle);
  DWORD n = std::min<DWORD>(count, block->dwSize - (DWORD)block->dwPos);
  if (n == 0) return 0;
  DWORD pos = (DWORD)block->dwPos;
  LONG done = n;
  if (block->wFlags == kGmFlagMemory) {
    if (!copy_memory(*block, pos, caller, n, direction)) return gm_report(kGmErrBadHandle);
  } else {
    char name[kGmNameSize];
    gm_block_file_name(*block, name);
    done = direction == Copy::ToCaller ? gm_file_read(name, pos, caller, n) : gm_file_write(name, pos, caller, n);
    if (done < 0) return gm_report(direction == Copy::ToCaller ? kGmErrRead : kGmErrWrite, name);
    sync_locked_chunks(handle, *block, pos, caller, (DWORD)done, direction);
  }
  block->dwPos = (LONG)(pos + (DWORD)done);
  return done;
}

}  // namespace

extern "C" LONG GM_SEEK(DWORD handle, LONG offset, WORD origin) {
  tag_GmBlock* block = gm_block_of(handle);
  if (!block) return gm_report(kGmErrBadHandle);
  int64_t base = origin == 0 ? 0 : origin == 2 ? (int64_t)block->dwSize : (int64_t)block->dwPos;
  int64_t pos = std::clamp<int64_t>(base + offset, 0, block->dwSize);
  block->dwPos = (LONG)pos;
  return (LONG)pos;
}

extern "C" LONG GM_READ(DWORD handle, WORD count, LPVOID buffer) {
  return transfer(handle, count, static_cast<BYTE*>(buffer), Copy::ToCaller);
}

extern "C" LONG GM_WRITE(DWORD handle, WORD count, const void FAR* buffer) {
  // The caller's bytes are only read on this path; the shared routine takes a mutable pointer for both ways.
  return transfer(handle, count, static_cast<BYTE*>(const_cast<void*>(buffer)), Copy::ToBlock);
}
