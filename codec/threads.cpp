// Worker threads: one pool for the process, started as they are first needed and kept waiting between batches,
// since a job hands out thousands of small batches (a few block rows each) and starting threads for each cost
// more than the work.
#include "threads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "threads_allowed.h"

namespace {

int override_threads = 0;

}  // namespace

int codec_threads() { return override_threads > 0 ? override_threads : threads_allowed(); }

void set_codec_threads(int threads) { override_threads = threads; }

namespace {

class WorkerPool {
 public:
  ~WorkerPool() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_start.notify_all();
    for (std::thread& thread : m_threads) thread.join();
  }

  // False when the pool is already running a batch (the caller then works alone).
  bool run(int helpers, int count, const std::function<void(int)>& job) {
    {
      std::lock_guard lock(m_mutex);
      if (m_job) return false;
      while (static_cast<int>(m_threads.size()) < helpers) m_threads.emplace_back([this] { serve(); });
      m_job = &job;
      m_count = count;
      m_next = 0;
      m_wanted = helpers;
      ++m_batch;
    }
    m_start.notify_all();
    work(job, count);
    std::unique_lock lock(m_mutex);
    m_wanted = 0;  // a helper that has not woken yet is not needed any more
    m_done.wait(lock, [this] { return m_running == 0; });
    m_job = nullptr;
    return true;
  }

 private:
  void work(const std::function<void(int)>& job, int count) {
    for (int i = m_next++; i < count; i = m_next++) job(i);
  }

  void serve() {
    in_pool = true;
    uint64_t seen = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_start.wait(lock, [&] { return m_stopping || (m_batch != seen && m_wanted > 0); });
      if (m_stopping) return;
      seen = m_batch;
      --m_wanted;
      ++m_running;
      const std::function<void(int)>& job = *m_job;
      const int count = m_count;
      lock.unlock();
      work(job, count);
      lock.lock();
      if (--m_running == 0) m_done.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_start, m_done;
  std::vector<std::thread> m_threads;
  const std::function<void(int)>* m_job = nullptr;
  int m_count = 0;
  std::atomic<int> m_next{0};
  int m_wanted = 0;   // helpers still to join the current batch
  int m_running = 0;  // helpers working on it
  uint64_t m_batch = 0;
  bool m_stopping = false;

 public:
  static thread_local bool in_pool;
};

thread_local bool WorkerPool::in_pool = false;

}  // namespace

void run_parallel(int count, const std::function<void(int)>& job) {
  static WorkerPool pool;
  const int helpers = std::min(codec_threads(), count) - 1;
  if (helpers > 0 && !WorkerPool::in_pool && pool.run(helpers, count, job)) return;
  for (int i = 0; i < count; ++i) job(i);
}
