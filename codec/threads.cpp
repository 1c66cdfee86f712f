// Worker threads: plain std::threads for each batch of work, which is coarse (whole MCU rows), so starting them
// costs little beside it.
#include "threads.h"

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

int configured_threads() {
  if (const char* text = std::getenv("TAVRIN_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && n >= 1 && n <= 256) return static_cast<int>(n);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

int override_threads = 0;

}  // namespace

int codec_threads() {
  static const int configured = configured_threads();
  return override_threads > 0 ? override_threads : configured;
}

void set_codec_threads(int threads) { override_threads = threads; }

void run_parallel(int count, const std::function<void(int)>& job) {
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < codec_threads() && t < count; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
}
