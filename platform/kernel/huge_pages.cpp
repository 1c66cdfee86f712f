#include "kernel/huge_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr uintptr_t kHugePage = 2u << 20;
constexpr int kHeapStep = 32 << 20;

uintptr_t heap_marked_to = 0;
uint64_t marked_bytes = 0;
uint64_t marked_limit = 0;

// Only whole huge pages inside the range can become huge pages.
void mark_range(uintptr_t from, uintptr_t to) {
  from = (from + kHugePage - 1) & ~(kHugePage - 1);
  to &= ~(kHugePage - 1);
  if (to <= from || marked_bytes + (to - from) > marked_limit) return;
  if (madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0) marked_bytes += to - from;
}

}  // namespace

void prepare_heap_for_huge_pages(uint64_t budget) {
  mallopt(M_TOP_PAD, kHeapStep);
  heap_marked_to = reinterpret_cast<uintptr_t>(sbrk(0));
  marked_limit = budget / 2;
}

void advise_huge_pages(const void* block, size_t bytes) {
  const uintptr_t top = reinterpret_cast<uintptr_t>(sbrk(0));
  // A heap that was trimmed and grows again needs marking again.
  if (top > heap_marked_to) mark_range(heap_marked_to, top);
  heap_marked_to = top;
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  if (bytes >= 2 * kHugePage) mark_range(start, start + bytes);
}
