/*
 * Settles the thread count on the first call and keeps it: TAVRIN_THREADS when it is a whole
 * number from 1 to 256, otherwise the core count, or 1 when that is unknown.
 */
#include "threads_allowed.h"

#include <cstdlib>
#include <thread>

int threads_allowed() {
  static const int allowed = [] {
    if (const char* text = std::getenv("TAVRIN_THREADS")) {
      char* end = nullptr;
      const long n = std::strtol(text, &end, 10);
      if (end != text && *end == '\0' && n >= 1 && n <= 256) return static_cast<int>(n);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
  }();
  return allowed;
}
