// The block table and chunk-lock table of the swappable memory, shared by every file of the memory layer.
// Both are global to the library; an entry is reached only through gm_block_of, which refuses stale handles.
#pragma once

#include "imgbank.h"

constexpr WORD kGmFlagFile = 0x0001;
constexpr WORD kGmFlagMemory = 0x0002;

// Blocks are capped below 2 GB so that every position fits a positive 32-bit result and a file offset.
constexpr DWORD kGmMaxBlockSize = 0x7FFFFFFF;

struct tag_GmBlock {
  WORD wFlags;        // 0 = free, kGmFlagFile or kGmFlagMemory
  HGLOBAL hChunkTab;  // memory blocks: one global handle per chunk (room for wChunks + 1)
  HGLOBAL hFileName;  // file blocks: the temporary file's full name
  LONG dwPos;         // 0 ≤ dwPos ≤ dwSize
  DWORD dwSize;
  WORD wChunkSize;
  WORD wChunks;
  WORD wLastChunk;    // 1..wChunkSize
};

struct tag_GmLockSlot {
  DWORD dwHandle;  // memory handle of the locked block
  HGLOBAL hMem;    // memory block: the chunk's own object; file block: a buffer holding the chunk
  WORD wChunk;
  LPBYTE lpMem;    // first byte of the chunk
  WORD wCount;     // 0 = free slot
  WORD fDirty;
};

extern tag_GmBlock GmBlockTab[kGmBlocks];
extern tag_GmLockSlot GmLockTab[kGmLockSlots];

constexpr DWORD gm_make_handle(WORD block, WORD kind) { return (DWORD)MAKELONG(block, kind); }

// The block a handle names, or nullptr when the handle is malformed, stale or names a free block.
tag_GmBlock* gm_block_of(DWORD handle);

// Bytes held by chunk c of a block.
inline WORD gm_chunk_length(const tag_GmBlock& block, WORD c) {
  return c + 1 == block.wChunks ? block.wLastChunk : block.wChunkSize;
}

// Number of chunks a block of `size` bytes needs, or 0 when it needs more than a 16-bit count allows.
DWORD gm_chunk_count(DWORD size, WORD chunk);

bool gm_block_has_locks(DWORD handle);
