// The system's clock and mode words: milliseconds since an arbitrary start, and the fixed protected-mode flags.
// The tick count wraps after 49.7 days like the classic one, so callers must compare ticks by difference.
#include <ctime>

#include "winbase.h"

extern "C" {

// The layer always runs as the classic system did in 386 enhanced mode; real mode never happens.
DWORD GetWinFlags(void) { return WF_PMODE | WF_ENHANCED | WF_CPU386; }

DWORD GetTickCount(void) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const unsigned long long ms =
      static_cast<unsigned long long>(now.tv_sec) * 1000ull + static_cast<unsigned long long>(now.tv_nsec) / 1000000ull;
  return static_cast<DWORD>(ms);
}

DWORD GetCurrentTime(void) { return GetTickCount(); }

}  // extern "C"
