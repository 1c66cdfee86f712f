// GM_ALLOC and GM_FREE: a block goes to memory only when the reserve stays free beside it, else to a temp file.
// After a failed allocation nothing stays allocated and no file stays on disk.
#include <cstring>

#include "gm_alloc.h"
#include "gm_file.h"
#include "gm_report.h"

namespace {

int lowest_free_block() {
  for (int i = 0; i < kGmBlocks; ++i)
    if (GmBlockTab[i].wFlags == 0) return i;
  return -1;
}

void free_chunks(HGLOBAL table, WORD chunks) {
  HGLOBAL* handles = static_cast<HGLOBAL*>(GlobalLock(table));
  if (handles) {
    for (WORD i = 0; i < chunks; ++i)
      if (handles[i]) GlobalFree(handles[i]);
    GlobalUnlock(table);
  }
  GlobalFree(table);
}

// The memory attempt: the reserve is taken first and given back last, so the block never eats into it.
bool alloc_in_memory(tag_GmBlock& block, WORD chunks, WORD chunk, WORD last, WORD flags) {
  HGLOBAL reserve = GlobalAlloc(GMEM_MOVEABLE, kGmReserve);
  if (!reserve) return false;
  HGLOBAL table = GlobalAlloc(GHND, ((DWORD)chunks + 1) * sizeof(HGLOBAL));
  HGLOBAL* handles = table ? static_cast<HGLOBAL*>(GlobalLock(table)) : nullptr;
  bool complete = handles != nullptr;
  UINT chunk_flags = GMEM_MOVEABLE | ((flags & kGmZeroInit) ? GMEM_ZEROINIT : 0);
  for (WORD i = 0; complete && i < chunks; ++i) {
    handles[i] = GlobalAlloc(chunk_flags, i + 1 == chunks ? last : chunk);
    complete = handles[i] != 0;
  }
  if (handles) GlobalUnlock(table);
  if (!complete && table) free_chunks(table, chunks);
  GlobalFree(reserve);
  if (!complete) return false;
  block.hChunkTab = table;
  block.wFlags = kGmFlagMemory;
  return true;
}

}  // namespace

LONG gm_alloc_file(DWORD size, WORD chunk) {
  int number = lowest_free_block();
  if (number < 0) return gm_report(kGmErrNoBlock);
  DWORD chunks = gm_chunk_count(size, chunk);
  if (chunks == 0) return gm_report(kGmErrNoMemory);
  HGLOBAL name_object = GlobalAlloc(GHND, kGmNameSize);
  if (!name_object) return gm_report(kGmErrNoMemory);
  char name[kGmNameSize];
  LONG error = imgbank_error(kGmErrNoMemory);  // a cancelled dialog 1028 is not reported
  if (gm_create_temp_file((WORD)number, size, name, error) != TempFile::Created) {
    GlobalFree(name_object);
    return error;
  }
  char* kept = static_cast<char*>(GlobalLock(name_object));
  std::memcpy(kept, name, std::strlen(name) + 1);  // gm_create_temp_file keeps it within kGmNameSize
  GlobalUnlock(name_object);

  tag_GmBlock& block = GmBlockTab[number];
  block = tag_GmBlock{};
  block.wFlags = kGmFlagFile;
  block.hFileName = name_object;
  block.dwSize = size;
  block.wChunkSize = chunk;
  block.wChunks = (WORD)chunks;
  block.wLastChunk = size % chunk ? size % chunk : chunk;
  return (LONG)gm_make_handle((WORD)number, kGmFileBlock);
}

void gm_release(tag_GmBlock& block) {
  if (block.wFlags == kGmFlagFile) {
    char name[kGmNameSize];
    gm_block_file_name(block, name);
    gm_file_delete(name);
    GlobalFree(block.hFileName);
  } else {
    free_chunks(block.hChunkTab, block.wChunks);
  }
  block = tag_GmBlock{};
}

extern "C" LONG GM_ALLOC(DWORD size, WORD chunk, WORD flags) {
  int number = lowest_free_block();
  if (number < 0) return gm_report(kGmErrNoBlock);
  if (chunk == 0) chunk = 0xFFFF;
  DWORD chunks = gm_chunk_count(size, chunk);
  if (chunks == 0) return gm_report(kGmErrNoMemory);
  WORD last = (WORD)((size - 1) % chunk + 1);

  tag_GmBlock& block = GmBlockTab[number];
  if (alloc_in_memory(block, (WORD)chunks, chunk, last, flags)) {
    block.dwPos = 0;
    block.dwSize = size;
    block.wChunkSize = chunk;
    block.wChunks = (WORD)chunks;
    block.wLastChunk = last;
    return (LONG)gm_make_handle((WORD)number, kGmMemoryBlock);
  }
  // A new file reads as zeros, whether or not a zero-filled block was asked for.
  return gm_alloc_file(size, chunk);
}

extern "C" WORD GM_FREE(DWORD handle) {
  tag_GmBlock* block = gm_block_of(handle);
  if (!block) return gm_report(kGmErrBadHandle), 0;
  if (gm_block_has_locks(handle)) return gm_report(kGmErrLocked), 0;
  gm_release(*block);
  return 1;
}

extern "C" int WEP(int) { return 1; }
