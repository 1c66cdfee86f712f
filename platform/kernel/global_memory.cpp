// Global and local memory: moveable and fixed blocks behind 16-bit handles, counted against one budget.
// Every entry point must survive stale or invented handles, because callers keep handles in 16-bit record fields.
#include "kernel/global_memory.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "kernel/handle_table.h"
#include "kernel/huge_pages.h"
#include "testing.h"
#include "winbase.h"

namespace {

struct GlobalBlock {
  BYTE* data;  // nullptr while the block is discarded (or was allocated with 0 bytes)
  DWORD size;
  bool moveable;
  bool discardable;
  bool owned;  // false for read-only data that a module owns (resources)
  unsigned lock_count;
};

// 15 slot bits: up to 32,766 live blocks, so that a 16,000 × 16,000 colour picture (a 48,000-byte row per chunk)
// can be held in memory beside everything else. A stale handle keeps failing until its slot has been reused,
// and freed slots are reused oldest first.
using BlockTable = HandleTable<GlobalBlock, 15>;

uint64_t default_budget() {
  if (const char* text = std::getenv("TAVRIN_GLOBAL_HEAP")) {
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(text, &end, 10);
    if (end != text && *end == '\0') return bytes;
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return uint64_t{256} << 20;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size) / 4;
}

struct GlobalHeap {
  GlobalHeap() { prepare_heap_for_huge_pages(budget); }
  std::mutex lock;
  BlockTable blocks;
  std::map<const BYTE*, HGLOBAL> by_address;  // first byte of each block, for GlobalHandle
  uint64_t budget = default_budget();
  uint64_t in_use = 0;
  uint64_t peak = 0;
  unsigned fail_countdown = 0;
};

GlobalHeap& heap() {
  static GlobalHeap instance;
  return instance;
}

// Counts one allocation for the failure hook; false when this is the one that must fail.
bool allocation_allowed(GlobalHeap& h, uint64_t extra_bytes) {
  if (h.fail_countdown > 0 && --h.fail_countdown == 0) return false;
  return h.in_use + extra_bytes <= h.budget;
}

// Only owned blocks are listed by address: module data may be lent out under several handles.
void forget_address(GlobalHeap& h, const GlobalBlock& block) {
  if (block.owned && block.data) h.by_address.erase(block.data);
}

void release_block(GlobalHeap& h, GlobalBlock& block) {
  forget_address(h, block);
  if (block.owned) {
    std::free(block.data);
    h.in_use -= block.size;
  }
  block.data = nullptr;
  block.size = 0;
}

UINT flags_of(const GlobalBlock& block) {
  UINT flags = block.lock_count > GMEM_LOCKCOUNT ? GMEM_LOCKCOUNT : block.lock_count;
  if (block.discardable) flags |= GMEM_DISCARDABLE;
  if (block.moveable && !block.data) flags |= GMEM_DISCARDED;
  return flags;
}

HGLOBAL insert_block(GlobalHeap& h, const GlobalBlock& block) {
  const HGLOBAL handle = h.blocks.insert(block);
  if (handle && block.owned && block.data) h.by_address[block.data] = handle;
  return handle;
}

// GMEM_MODIFY changes only the attributes; a fixed block becomes moveable, never the reverse.
HGLOBAL modify_attributes(GlobalBlock& block, HGLOBAL mem, UINT flags) {
  block.discardable = (flags & GMEM_DISCARDABLE) != 0;
  if (flags & GMEM_MOVEABLE) block.moveable = true;
  return mem;
}

HGLOBAL resize_block(GlobalHeap& h, GlobalBlock& block, HGLOBAL mem, DWORD bytes, UINT flags) {
  if (bytes == 0) {
    // Size 0 discards a moveable block that nobody holds; its handle stays valid.
    if (!block.moveable || block.lock_count > 0) return 0;
    release_block(h, block);
    return mem;
  }
  if (bytes > block.size && !allocation_allowed(h, bytes - block.size)) return 0;
  const bool may_move = (block.moveable && block.lock_count == 0) || (flags & GMEM_MOVEABLE);
  if (!may_move && bytes > block.size) return 0;  // a locked or fixed block cannot grow where it stands

  BYTE* data = block.data;
  if (may_move) {
    data = static_cast<BYTE*>(std::realloc(block.data, bytes));
    if (!data) return 0;
    advise_huge_pages(data, bytes);
  }
  if ((flags & GMEM_ZEROINIT) && bytes > block.size) std::memset(data + block.size, 0, bytes - block.size);
  forget_address(h, block);
  h.in_use = h.in_use - block.size + bytes;
  h.peak = std::max(h.peak, h.in_use);
  block.data = data;
  block.size = bytes;
  h.by_address[data] = mem;
  return mem;
}

}  // namespace

extern "C" {

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  if (!allocation_allowed(h, bytes)) return 0;
  GlobalBlock block{.data = nullptr,
                    .size = 0,
                    .moveable = (flags & GMEM_MOVEABLE) != 0,
                    .discardable = (flags & GMEM_DISCARDABLE) != 0,
                    .owned = true,
                    .lock_count = 0};
  if (bytes > 0) {
    block.data = static_cast<BYTE*>((flags & GMEM_ZEROINIT) ? std::calloc(bytes, 1) : std::malloc(bytes));
    if (!block.data) return 0;
    advise_huge_pages(block.data, bytes);
    block.size = bytes;
  }
  const HGLOBAL handle = insert_block(h, block);
  if (!handle) {
    std::free(block.data);
    return 0;
  }
  h.in_use += bytes;
  h.peak = std::max(h.peak, h.in_use);
  return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  GlobalBlock* block = h.blocks.find(mem);
  if (!block) return 0;
  if (flags & GMEM_MODIFY) return modify_attributes(*block, mem, flags);
  if (!block->owned) return 0;
  if (bytes == block->size && block->data) return mem;
  return resize_block(h, *block, mem, bytes, flags);
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  GlobalBlock* block = h.blocks.find(mem);
  if (!block) return mem;
  release_block(h, *block);
  h.blocks.erase(mem);
  return 0;
}

LPVOID GlobalLock(HGLOBAL mem) {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  GlobalBlock* block = h.blocks.find(mem);
  if (!block || !block->data) return nullptr;
  ++block->lock_count;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL mem) {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  GlobalBlock* block = h.blocks.find(mem);
  if (!block || block->lock_count == 0) return FALSE;
  --block->lock_count;
  return block->lock_count > 0;
}

DWORD GlobalSize(HGLOBAL mem) {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  const GlobalBlock* block = h.blocks.find(mem);
  return block ? block->size : 0;
}

UINT GlobalFlags(HGLOBAL mem) {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  const GlobalBlock* block = h.blocks.find(mem);
  return block ? flags_of(*block) : 0;
}

HGLOBAL GlobalHandle(const void* pointer) {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  const BYTE* byte = static_cast<const BYTE*>(pointer);
  auto after = h.by_address.upper_bound(byte);
  if (!pointer || after == h.by_address.begin()) return 0;
  const HGLOBAL handle = std::prev(after)->second;
  const GlobalBlock* block = h.blocks.find(handle);
  return block && byte < block->data + block->size ? handle : 0;
}

DWORD GlobalCompact(DWORD) {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  const uint64_t free_bytes = h.budget > h.in_use ? h.budget - h.in_use : 0;
  return free_bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(free_bytes);
}

// Local memory shares the global table: a flat address space has no separate local heap to protect.
HLOCAL LocalAlloc(UINT flags, UINT bytes) { return GlobalAlloc(flags, bytes); }
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) { return GlobalReAlloc(mem, bytes, flags); }
HLOCAL LocalFree(HLOCAL mem) { return GlobalFree(mem); }
LPVOID LocalLock(HLOCAL mem) { return GlobalLock(mem); }
BOOL LocalUnlock(HLOCAL mem) { return GlobalUnlock(mem); }
UINT LocalSize(HLOCAL mem) { return GlobalSize(mem); }
UINT LocalFlags(HLOCAL mem) { return GlobalFlags(mem); }

}  // extern "C"

HGLOBAL global_wrap_static(const void* data, DWORD size) {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  // The bytes belong to the module's image; the handle only lends them out.
  GlobalBlock block{.data = static_cast<BYTE*>(const_cast<void*>(data)),
                    .size = data ? size : 0,
                    .moveable = false,
                    .discardable = false,
                    .owned = false,
                    .lock_count = 0};
  return insert_block(h, block);
}

const void* global_static_data(HGLOBAL mem) {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  const GlobalBlock* block = h.blocks.find(mem);
  return block && !block->owned ? block->data : nullptr;
}

namespace tavrin_testing {

void fail_allocation_after(unsigned n) {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  h.fail_countdown = n;
}

bool allocation_failure_pending() {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  return h.fail_countdown > 0;
}

void set_global_budget(DWORD bytes) {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  h.budget = bytes;
}

DWORD take_global_peak() {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  const uint64_t peak = h.peak;
  h.peak = h.in_use;
  return peak > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(peak);
}

DWORD global_bytes_in_use() {
  GlobalHeap& h = heap();
  std::lock_guard guard(h.lock);
  return h.in_use > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(h.in_use);
}

}  // namespace tavrin_testing
