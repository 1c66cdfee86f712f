// The mode flags and the millisecond clock.
#include <gtest/gtest.h>

#include "winbase.h"

namespace {

TEST(Clocks, ModeFlagsSayEnhancedProtectedMode) {
  EXPECT_EQ(GetWinFlags(), static_cast<DWORD>(WF_PMODE | WF_ENHANCED | WF_CPU386));
}

TEST(Clocks, TickCountNeverRunsBackwards) {
  DWORD last = GetTickCount();
  for (int i = 0; i < 1000; ++i) {
    const DWORD now = GetCurrentTime();
    EXPECT_LE(static_cast<DWORD>(now - last), 1000u);  // compared by difference, as callers must
    last = now;
  }
}

}  // namespace
