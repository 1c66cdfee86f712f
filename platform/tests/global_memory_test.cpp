// Global and local memory: the budget and the failure hook, lock counts, resizing rules and stale handles.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "testing.h"
#include "winbase.h"

namespace {

// Budget, failure hook and byte count belong to the process, not to a test, so the fixture sets
// them before each test and puts them back afterwards.
class GlobalMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    tavrin_testing::set_global_budget(kBudget);
    // Blocks from before the test may still be in use, so the tests count relative to this figure.
    base_ = tavrin_testing::global_bytes_in_use();
  }
  // This runs even when an ASSERT ends a test early, so neither a pending failure nor the small
  // budget reaches the next test.
  void TearDown() override {
    tavrin_testing::fail_allocation_after(0);
    tavrin_testing::set_global_budget(0xFFFFFFFF);
  }
  DWORD used() const { return tavrin_testing::global_bytes_in_use() - base_; }

  static constexpr DWORD kBudget = 1 << 20;
  DWORD base_ = 0;
};

TEST_F(GlobalMemory, BudgetLimitsAllocationsAndFreeingReturnsBytes) {
  // Brings the total to exactly 100 bytes below the budget, whatever was in use before.
  // GlobalCompact then reports those 100, a request for 101 fails and one for 100 fits.
  const HGLOBAL most = GlobalAlloc(GMEM_MOVEABLE, kBudget - base_ - 100);
  ASSERT_NE(most, 0);
  EXPECT_EQ(GlobalCompact(0), 100u);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 101), 0);
  const HGLOBAL rest = GlobalAlloc(GMEM_FIXED, 100);
  ASSERT_NE(rest, 0);
  // The budget is full, so even one byte more is refused, and the block keeps its old size.
  EXPECT_EQ(GlobalReAlloc(rest, 101, GMEM_MOVEABLE), 0);  // growth is counted too
  EXPECT_EQ(GlobalSize(rest), 100u);

  EXPECT_EQ(GlobalFree(most), 0);
  EXPECT_EQ(GlobalFree(rest), 0);
  EXPECT_EQ(used(), 0u);
}

TEST_F(GlobalMemory, AColourPictureOf16000RowsFitsInTheHandleTable) {
  // One 48,000-byte row per chunk: 16,000 blocks beside whatever else is allocated, each with its own handle.
  std::vector<HGLOBAL> rows;
  // All 24,000 handles are alive at once, well above the 16,000 rows needed. Blocks of one byte
  // keep the test about handles and not about the 1 MiB budget.
  for (int i = 0; i < 24000; ++i) {
    rows.push_back(GlobalAlloc(GMEM_MOVEABLE, 1));
    ASSERT_NE(rows.back(), 0) << i;
  }
  for (HGLOBAL row : rows) EXPECT_EQ(GlobalFree(row), 0);
}

TEST_F(GlobalMemory, ThePeakIsTheMostInUseAtOneTime) {
  // Taking the peak also restarts the measurement, so this call drops whatever earlier tests
  // reached.
  tavrin_testing::take_global_peak();
  HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 1000);
  HGLOBAL b = GlobalAlloc(GMEM_FIXED, 3000);
  GlobalFree(b);
  GlobalReAlloc(a, 2000, 0);
  // The peak was 1000 + 3000 with both blocks alive. Freeing b and growing a to 2000 stays below
  // it, and those 2000 are where the next measurement begins.
  EXPECT_EQ(tavrin_testing::take_global_peak() - base_, 4000u);
  EXPECT_EQ(tavrin_testing::take_global_peak() - base_, 2000u);  // the next measure starts at the present use
  GlobalFree(a);
}

TEST_F(GlobalMemory, FailureHookFailsExactlyTheNthAllocation) {
  // The countdown is shared by GlobalAlloc, LocalAlloc and growing GlobalReAlloc calls. It fails
  // one call only, so the fourth allocation succeeds again.
  tavrin_testing::fail_allocation_after(3);
  const HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 16);
  const HLOCAL second = LocalAlloc(LMEM_MOVEABLE, 16);
  EXPECT_EQ(GlobalReAlloc(first, 32, 0), 0);  // the third allocation: a growing resize
  EXPECT_EQ(GlobalSize(first), 16u);
  const HGLOBAL fourth = GlobalAlloc(GMEM_MOVEABLE, 16);
  EXPECT_NE(first, 0);
  EXPECT_NE(second, 0);
  EXPECT_NE(fourth, 0);
  GlobalFree(first);
  LocalFree(second);
  GlobalFree(fourth);
  EXPECT_EQ(used(), 0u);
}

TEST_F(GlobalMemory, LockCountsShowInFlagsAndUnlockReportsStillLocked) {
  const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 64);
  void* p = GlobalLock(mem);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GlobalLock(mem), p);
  // The low byte of the flags is the lock count, here 2 after two locks, beside the attribute
  // bits.
  EXPECT_EQ(GlobalFlags(mem), 2u | GMEM_DISCARDABLE);
  // The result says whether the block is still locked: going from 2 to 1 gives true, from 1 to 0
  // gives false.
  EXPECT_TRUE(GlobalUnlock(mem));
  EXPECT_FALSE(GlobalUnlock(mem));
  EXPECT_FALSE(GlobalUnlock(mem));  // unlocking an unlocked block stays harmless
  EXPECT_EQ(GlobalFlags(mem) & GMEM_LOCKCOUNT, 0u);
  GlobalFree(mem);
}

TEST_F(GlobalMemory, ZeroInitAppliesToNewBlocksAndToGrowthOnRequest) {
  const HGLOBAL mem = GlobalAlloc(GHND, 300);
  auto* bytes = static_cast<BYTE*>(GlobalLock(mem));
  for (int i = 0; i < 300; ++i) ASSERT_EQ(bytes[i], 0) << i;
  // The old bytes are made nonzero so that the check at 299 proves they were kept, and the zero at
  // 300 marks where the growth begins.
  std::memset(bytes, 0xAB, 300);
  GlobalUnlock(mem);

  ASSERT_EQ(GlobalReAlloc(mem, 100000, GMEM_MOVEABLE | GMEM_ZEROINIT), mem);
  // The block may have moved while it was unlocked and resized, so the address is fetched again.
  bytes = static_cast<BYTE*>(GlobalLock(mem));
  EXPECT_EQ(bytes[299], 0xAB);
  EXPECT_EQ(bytes[300], 0);
  EXPECT_EQ(bytes[99999], 0);
  GlobalUnlock(mem);
  EXPECT_EQ(GlobalSize(mem), 100000u);
  EXPECT_EQ(used(), 100000u);
  GlobalFree(mem);
}

// A locked or fixed block has handed out its address, so it may not move unless the caller allows it.
TEST_F(GlobalMemory, LockedBlockGrowsOnlyWhenAllowedToMoveAndShrinksInPlace) {
  const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 1000);
  void* p = GlobalLock(mem);
  // Without GMEM_MOVEABLE a locked block must stay where it is, so this growth fails and leaves
  // the size alone.
  EXPECT_EQ(GlobalReAlloc(mem, 5000, 0), 0);
  EXPECT_EQ(GlobalSize(mem), 1000u);
  ASSERT_EQ(GlobalReAlloc(mem, 10, 0), mem);
  // This second lock proves that shrinking kept the address, and it is also why the lock count is
  // 2 further down.
  EXPECT_EQ(GlobalLock(mem), p);
  EXPECT_EQ(GlobalSize(mem), 10u);
  EXPECT_EQ(GlobalReAlloc(mem, 5000, GMEM_MOVEABLE), mem);
  EXPECT_EQ(GlobalSize(mem), 5000u);
  EXPECT_EQ(GlobalFlags(mem) & GMEM_LOCKCOUNT, 2u);

  // GPTR gives a fixed block, which follows the same rule without ever being locked.
  const HGLOBAL fixed = GlobalAlloc(GPTR, 8);
  EXPECT_EQ(GlobalReAlloc(fixed, 4096, 0), 0);
  EXPECT_EQ(GlobalReAlloc(fixed, 4096, GMEM_MOVEABLE), fixed);
  GlobalFree(fixed);
  GlobalFree(mem);
}

TEST_F(GlobalMemory, ModifyChangesAttributesOnly) {
  const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 40);
  // GMEM_MODIFY makes the call ignore the size argument; without the flag, a size of 0 would
  // discard the contents.
  EXPECT_EQ(GlobalReAlloc(mem, 0, GMEM_MODIFY | GMEM_DISCARDABLE), mem);
  EXPECT_EQ(GlobalSize(mem), 40u);
  EXPECT_EQ(GlobalFlags(mem), static_cast<UINT>(GMEM_DISCARDABLE));
  GlobalFree(mem);
}

TEST_F(GlobalMemory, ResizeToZeroDiscardsButKeepsTheHandle) {
  const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 40);
  // The handle stays valid but has no memory behind it: locking gives null and no bytes are
  // counted, until a later resize gives it storage again.
  ASSERT_EQ(GlobalReAlloc(mem, 0, 0), mem);
  EXPECT_EQ(GlobalFlags(mem) & GMEM_DISCARDED, static_cast<UINT>(GMEM_DISCARDED));
  EXPECT_EQ(GlobalLock(mem), nullptr);
  EXPECT_EQ(used(), 0u);
  ASSERT_EQ(GlobalReAlloc(mem, 24, GMEM_MOVEABLE), mem);
  EXPECT_NE(GlobalLock(mem), nullptr);
  GlobalUnlock(mem);
  GlobalFree(mem);

  const HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 40);
  // A fixed block cannot be discarded, so the same call fails.
  EXPECT_EQ(GlobalReAlloc(fixed, 0, 0), 0);
  GlobalFree(fixed);
}

TEST_F(GlobalMemory, HandleIsFoundFromAnyAddressInsideTheBlock) {
  const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 256);
  auto* p = static_cast<BYTE*>(GlobalLock(mem));
  EXPECT_EQ(GlobalHandle(p), mem);
  // 255 is the last byte of the 256. After the free below, `p` is only looked up as a number and
  // never read through.
  EXPECT_EQ(GlobalHandle(p + 255), mem);
  EXPECT_EQ(GlobalHandle(nullptr), 0);
  GlobalUnlock(mem);
  GlobalFree(mem);
  EXPECT_EQ(GlobalHandle(p), 0);
}

TEST_F(GlobalMemory, StaleAndInventedHandlesFailSafely) {
  const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 8);
  GlobalFree(mem);
  const HGLOBAL reused = GlobalAlloc(GMEM_MOVEABLE, 8);
  for (HGLOBAL bad : {mem, HGLOBAL{0}, HGLOBAL{0xFFFF}, HGLOBAL{0x1234}}) {
    // The new block may have been given the freed handle's number, and then `mem` is valid again
    // and cannot serve as a stale handle.
    if (bad == reused) continue;
    EXPECT_EQ(GlobalLock(bad), nullptr);
    EXPECT_FALSE(GlobalUnlock(bad));
    EXPECT_EQ(GlobalSize(bad), 0u);
    EXPECT_EQ(GlobalFlags(bad), 0u);
    EXPECT_EQ(GlobalReAlloc(bad, 16, GMEM_MOVEABLE), 0);
    // GlobalFree returns 0 on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(bad), bad);
  }
  GlobalFree(reused);
}

TEST_F(GlobalMemory, LocalMemoryFollowsTheSameRules) {
  const HLOCAL mem = LocalAlloc(LPTR, 12);
  auto* bytes = static_cast<BYTE*>(LocalLock(mem));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[11], 0);
  EXPECT_EQ(LocalSize(mem), 12u);
  // LPTR makes a fixed block, which has no lock count to lower, so unlocking reports it as not
  // locked.
  EXPECT_FALSE(LocalUnlock(mem));
  EXPECT_EQ(LocalReAlloc(mem, 64, LMEM_MOVEABLE), mem);
  EXPECT_EQ(LocalFlags(mem), 0u);
  EXPECT_EQ(LocalFree(mem), 0);
  EXPECT_EQ(LocalSize(mem), 0u);
}

// Sets the variable for this process and the children it starts, replacing an earlier value; null
// removes it, which differs from an empty setting.
void set_heap_setting(const char* setting) {
  if (setting) {
    setenv("TAVRIN_GLOBAL_HEAP", setting, 1);
  } else {
    unsetenv("TAVRIN_GLOBAL_HEAP");
  }
}

// The budget is read once per process, so each setting is checked in a freshly started child.
// The heap grows in large steps whose pages another thread makes resident meanwhile: that never changes a byte,
// neither the zeros of a new block nor what was written into the blocks before.
TEST_F(GlobalMemory, BlocksKeepTheirBytesWhileTheHeapGrows) {
  // The 1600 blocks add up to about 116.5 million bytes, far above the fixture's 1 MiB but inside
  // these 256 MiB.
  tavrin_testing::set_global_budget(256u << 20);
  std::vector<HGLOBAL> blocks;
  for (int i = 0; i < 1600; ++i) {
    const HGLOBAL block = GlobalAlloc(GHND, 60000u + 16u * static_cast<DWORD>(i));
    ASSERT_NE(block, 0) << i;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    const DWORD size = GlobalSize(block);
    // Steps of 509 bytes touch each 4096-byte page several times without visiting every byte. The
    // value depends on block and offset, so bytes swapped between blocks would usually show.
    for (DWORD k = 0; k < size; k += 509) {
      ASSERT_EQ(bytes[k], 0) << "block " << i << " byte " << k;
      bytes[k] = static_cast<BYTE>(i + k);
    }
    GlobalUnlock(block);
    blocks.push_back(block);
  }
  // The check waits until all blocks exist, so the early ones have been through all the later
  // growth.
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(blocks[i]));
    const DWORD size = GlobalSize(blocks[i]);
    for (DWORD k = 0; k < size; k += 509) ASSERT_EQ(bytes[k], static_cast<BYTE>(i + k)) << "block " << i;
    GlobalUnlock(blocks[i]);
    EXPECT_EQ(GlobalFree(blocks[i]), 0);
  }
}

// This does not use the GlobalMemory fixture, whose SetUp would replace the budget under test with
// its own.
TEST(GlobalBudget, ComesFromTheEnvironmentOrAQuarterOfPhysicalMemory) {
  // The threadsafe style starts the test program anew for each child, where a plain fork would
  // inherit a budget this process may already have read.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const unsigned long long quarter =
      static_cast<unsigned long long>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) / 4;
  // The budget is a DWORD, so a quarter too large for 32 bits is capped at the highest value; with
  // 64 GiB the quarter is 16 GiB and the cap applies.
  const DWORD physical = quarter > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(quarter);
  // "0" is a real budget of nothing, while "12x" is not wholly a number and counts as unset.
  const struct {
    const char* setting;
    DWORD budget;
  } cases[] = {{"5000", 5000}, {"0", 0}, {"12x", physical}, {nullptr, physical}};
  for (const auto& c : cases) {
    set_heap_setting(c.setting);
    // The child can report only through its exit code, so the comparison is made there.
    EXPECT_EXIT(std::exit(GlobalCompact(0) == c.budget ? 0 : 1), ::testing::ExitedWithCode(0), "")
        << (c.setting ? c.setting : "unset");
  }
  unsetenv("TAVRIN_GLOBAL_HEAP");
}

}  // namespace
