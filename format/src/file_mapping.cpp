// The SIGBUS guard under FileMapping. A process-wide handler knows every live mapping by its address range; a
// fault inside one puts zero pages over the rest of that mapping (past the new end of the file nothing is left
// to read) and marks it, and any other fault goes to whatever handled SIGBUS before. The handler only reads
// atomics and calls mmap, so it is safe at any point the fault can happen.
#include "file_mapping.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace format {
namespace {

// Mappings alive at once; a file that finds no free slot is read through pread instead.
constexpr int kSlots = 16;

struct Slot {
  std::atomic<uintptr_t> begin{0};  // 0: free
  std::atomic<uintptr_t> end{0};
  std::atomic<bool> lost{false};
};

struct Guard {
  Slot slots[kSlots];
  std::mutex claiming;  // serialises claiming and freeing slots, never taken by the handler
  struct sigaction previous {};
  uintptr_t page = 4096;
};

Guard& guard() {
  static Guard g;
  return g;
}

void pass_on(int sig, siginfo_t* info, void* context) {
  const struct sigaction& before = guard().previous;
  if (before.sa_flags & SA_SIGINFO) {
    before.sa_sigaction(sig, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(sig);
  } else {
    // Returning retries the faulting access, which now ends the process the ordinary way.
    signal(sig, SIG_DFL);
  }
}

void on_sigbus(int sig, siginfo_t* info, void* context) {
  Guard& g = guard();
  const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Slot& slot : g.slots) {
    const uintptr_t begin = slot.begin.load(std::memory_order_acquire);
    const uintptr_t end = slot.end.load(std::memory_order_acquire);
    if (begin == 0 || at < begin || at >= end) continue;
    const uintptr_t first = at & ~(g.page - 1);
    void* zeros = mmap(reinterpret_cast<void*>(first), end - first, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    slot.lost.store(true, std::memory_order_release);
    return;
  }
  pass_on(sig, info, context);
}

bool install_handler() {
  Guard& g = guard();
  g.page = uintptr_t(sysconf(_SC_PAGESIZE));
  struct sigaction action {};
  action.sa_sigaction = on_sigbus;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  return sigaction(SIGBUS, &action, &g.previous) == 0;
}

int claim_slot(void* base, size_t size) {
  static const bool installed = install_handler();
  if (!installed) return -1;
  Guard& g = guard();
  std::lock_guard<std::mutex> lock(g.claiming);
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = g.slots[i];
    if (slot.begin.load(std::memory_order_acquire) != 0) continue;
    slot.lost.store(false, std::memory_order_relaxed);
    slot.end.store(reinterpret_cast<uintptr_t>(base) + size, std::memory_order_release);
    slot.begin.store(reinterpret_cast<uintptr_t>(base), std::memory_order_release);
    return i;
  }
  return -1;
}

}  // namespace

FileMapping::~FileMapping() {
  if (!m_base) return;
  {
    std::lock_guard<std::mutex> lock(guard().claiming);
    guard().slots[m_slot].begin.store(0, std::memory_order_release);
  }
  munmap(m_base, m_size);
}

bool FileMapping::map(int fd, uint64_t size) {
  if (m_base) return true;
  if (size == 0 || size > SIZE_MAX) return false;
  void* at = mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (at == MAP_FAILED) return false;
  m_slot = claim_slot(at, size_t(size));
  if (m_slot < 0) {
    munmap(at, size_t(size));
    return false;
  }
  m_base = at;
  m_size = size_t(size);
  return true;
}

void FileMapping::release_pages() {
  // The mapping is private and never written, so dropped pages come back from the file unchanged.
  if (m_base) madvise(m_base, m_size, MADV_DONTNEED);
}

bool FileMapping::lost() const {
  return m_base && guard().slots[m_slot].lost.load(std::memory_order_acquire);
}

}  // namespace format
