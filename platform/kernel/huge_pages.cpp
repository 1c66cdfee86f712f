#include "kernel/huge_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "threads_allowed.h"

namespace {

constexpr uintptr_t kHugePage = 2u << 20;
constexpr int kHeapStep = 32 << 20;

uintptr_t heap_marked_to = 0;
uint64_t marked_bytes = 0;
uint64_t marked_limit = 0;

// Makes the pages of the latest range asked for resident, last page first, on a thread of its own. Fresh pages
// cost a fault and clearing at their first touch; here a second core takes that on while the program's thread
// works, and meets it from the other end. The bytes of the pages are never changed.
class Populator {
 public:
  Populator() : m_thread([this] { serve(); }) {}
  ~Populator() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
  }

  void ask(uintptr_t from, uintptr_t to) {
    {
      std::lock_guard lock(m_mutex);
      m_from = from;
      m_to = to;
      ++m_request;
    }
    m_wake.notify_one();
  }

 private:
  void serve() {
    uint64_t seen = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return m_stopping || m_request != seen; });
      if (m_stopping) return;
      seen = m_request;
      const uintptr_t from = m_from;
      uintptr_t to = m_to;
      lock.unlock();
      // A range given back to the system meanwhile ends the work with an error.
      while (to > from) {
        const uintptr_t step = std::min(to - from, kHugePage);
        if (madvise(reinterpret_cast<void*>(to - step), step, MADV_POPULATE_WRITE) != 0) break;
        to -= step;
      }
      lock.lock();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  uintptr_t m_from = 0, m_to = 0;
  uint64_t m_request = 0;
  bool m_stopping = false;
  std::thread m_thread;
};

void populate(uintptr_t from, uintptr_t to) {
  if (threads_allowed() < 2) return;
  static Populator populator;
  populator.ask(from, to);
}

// Only whole huge pages inside the range can become huge pages. Marked ranges are populated too: like a huge
// page, they count as resident whether or not they are used.
void mark_range(uintptr_t from, uintptr_t to) {
  from = (from + kHugePage - 1) & ~(kHugePage - 1);
  to &= ~(kHugePage - 1);
  if (to <= from || marked_bytes + (to - from) > marked_limit) return;
  if (madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) return;
  marked_bytes += to - from;
  populate(from, to);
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
