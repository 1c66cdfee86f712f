// GM_REALLOC: resizing in place, or moving a memory block that cannot grow into a new file block.
// A failed resize leaves the block exactly as it was; a block with locked chunks is never resized.
#include <algorithm>

#include "gm_alloc.h"
#include "gm_file.h"
#include "gm_report.h"

namespace {

struct NewShape {
  DWORD size;
  WORD chunks;  // nn
  WORD last;    // nl
};

void commit(tag_GmBlock& block, const NewShape& shape) {
  block.wChunks = shape.chunks;
  block.wLastChunk = shape.last;
  block.dwSize = shape.size;
  if (shape.chunks == 1) block.wChunkSize = shape.last;
  // A position past the new end would let the next read or write run off the block.
  if ((DWORD)block.dwPos > shape.size) block.dwPos = (LONG)shape.size;
}

bool shrink_memory(tag_GmBlock& block, const NewShape& shape) {
  HGLOBAL* handles = static_cast<HGLOBAL*>(GlobalLock(block.hChunkTab));
  if (!handles) return false;
  WORD last = shape.chunks - 1;
  WORD now = gm_chunk_length(block, last);
  bool ok = now == shape.last || GlobalReAlloc(handles[last], shape.last, GMEM_MOVEABLE) != 0;
  for (WORD i = shape.chunks; ok && i < block.wChunks; ++i) {
    GlobalFree(handles[i]);
    handles[i] = 0;
  }
  GlobalUnlock(block.hChunkTab);
  return ok;
}

// Grows a memory block in place; false (with nothing changed but a larger chunk table) when memory runs out.
bool grow_memory(tag_GmBlock& block, const NewShape& shape) {
  if (shape.chunks == block.wChunks) {
    HGLOBAL* handles = static_cast<HGLOBAL*>(GlobalLock(block.hChunkTab));
    if (!handles) return false;
    bool ok = GlobalReAlloc(handles[shape.chunks - 1], shape.last, GMEM_MOVEABLE) != 0;
    GlobalUnlock(block.hChunkTab);
    return ok;
  }
  HGLOBAL table = GlobalReAlloc(block.hChunkTab, ((DWORD)shape.chunks + 1) * sizeof(HGLOBAL), GMEM_MOVEABLE);
  if (!table) return false;
  block.hChunkTab = table;
  HGLOBAL* handles = static_cast<HGLOBAL*>(GlobalLock(table));
  if (!handles) return false;
  bool ok = true;
  WORD made = block.wChunks;
  for (; ok && made < shape.chunks; ++made) {
    handles[made] = GlobalAlloc(GHND, made + 1 == shape.chunks ? shape.last : block.wChunkSize);
    ok = handles[made] != 0;
  }
  WORD old_last = block.wChunks - 1;
  if (ok && block.wLastChunk != block.wChunkSize)
    ok = GlobalReAlloc(handles[old_last], block.wChunkSize, GMEM_MOVEABLE) != 0;
  if (!ok) {
    for (WORD i = block.wChunks; i < shape.chunks; ++i) {
      if (handles[i]) GlobalFree(handles[i]);
      handles[i] = 0;
    }
  }
  GlobalUnlock(table);
  return ok;
}

// Copies a memory block into a new file block of the new size and frees the old one.
LONG move_to_file(tag_GmBlock& block, const NewShape& shape) {
  LONG moved = gm_alloc_file(shape.size, block.wChunkSize);
  if (moved < 0) return moved;
  const HGLOBAL* handles = static_cast<const HGLOBAL*>(GlobalLock(block.hChunkTab));
  LONG failed = handles ? 0 : gm_report(kGmErrResize);
  for (WORD i = 0; !failed && i < block.wChunks; ++i) {
    const BYTE* chunk = static_cast<const BYTE*>(GlobalLock(handles[i]));
    if (!chunk) {
      failed = gm_report(kGmErrResize);
      break;
    }
    WORD length = std::min<DWORD>(gm_chunk_length(block, i), shape.size - (DWORD)i * block.wChunkSize);
    GM_SEEK((DWORD)moved, (LONG)i * block.wChunkSize, 0);
    LONG written = GM_WRITE((DWORD)moved, length, chunk);
    GlobalUnlock(handles[i]);
    if (written < 0) failed = written;
  }
  if (handles) GlobalUnlock(block.hChunkTab);
  if (failed) {
    gm_release(*gm_block_of((DWORD)moved));
    return failed;
  }
  LONG position = block.dwPos;
  gm_release(block);
  GM_SEEK((DWORD)moved, position, 0);
  return moved;
}

}  // namespace

extern "C" LONG GM_REALLOC(DWORD handle, DWORD newSize) {
  tag_GmBlock* block = gm_block_of(handle);
  if (!block) return gm_report(kGmErrBadHandle), 0;
  if (newSize == block->dwSize) return (LONG)handle;
  if (gm_block_has_locks(handle)) return gm_report(kGmErrLocked);
  if (newSize == 0) {
    gm_release(*block);
    return 0;
  }
  DWORD chunks = gm_chunk_count(newSize, block->wChunkSize);
  if (chunks == 0) return gm_report(kGmErrResize);
  NewShape shape{newSize, (WORD)chunks, (WORD)((newSize - 1) % block->wChunkSize + 1)};

  if (block->wFlags == kGmFlagFile) {
    char name[kGmNameSize];
    gm_block_file_name(*block, name);
    if (!gm_file_set_length(name, newSize)) return gm_report(kGmErrResize);
  } else if (newSize < block->dwSize) {
    if (!shrink_memory(*block, shape)) return gm_report(kGmErrResize);
  } else if (!grow_memory(*block, shape)) {
    return move_to_file(*block, shape);
  }
  commit(*block, shape);
  return (LONG)handle;
}
