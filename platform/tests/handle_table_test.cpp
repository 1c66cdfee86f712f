// The generic 16-bit handle table: stale handles fail, 0 and 0xFFFF are never issued, records stay in place.
#include "kernel/handle_table.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(HandleTable, FindsLiveRecordsAndRejectsErasedOnes) {
  HandleTable<int> table;
  const HANDLE a = table.insert(10);
  const HANDLE b = table.insert(20);
  ASSERT_NE(a, 0);
  ASSERT_NE(a, b);
  EXPECT_EQ(*table.find(a), 10);
  EXPECT_EQ(*table.find(b), 20);

  EXPECT_TRUE(table.erase(a));
  EXPECT_EQ(table.find(a), nullptr);
  EXPECT_FALSE(table.erase(a));
  EXPECT_EQ(*table.find(b), 20);
  EXPECT_EQ(table.size(), 1u);
  EXPECT_EQ(table.find(0), nullptr);
  EXPECT_EQ(table.find(0xFFFF), nullptr);
}

// With 6 slot bits a slot comes back under the same value only after 1024 reuses; until then a stale handle fails.
TEST(HandleTable, ReusedSlotDoesNotRevivePreviousHandle) {
  using SmallTable = HandleTable<int, 6>;
  SmallTable table;
  std::vector<HANDLE> live;
  while (HANDLE h = table.insert(1)) live.push_back(h);
  ASSERT_EQ(live.size(), SmallTable::kCapacity);

  const HANDLE stale = live.front();
  table.erase(stale);
  const HANDLE reused = table.insert(2);
  ASSERT_NE(reused, 0);
  EXPECT_NE(reused, stale);
  EXPECT_EQ(table.find(stale), nullptr);
  EXPECT_EQ(*table.find(reused), 2);
}

TEST(HandleTable, NeverIssuesZeroOrAllOnesAcrossManyCycles) {
  HandleTable<int, 6> table;
  std::set<HANDLE> seen;
  for (int round = 0; round < 2000; ++round) {
    const HANDLE h = table.insert(round);
    ASSERT_NE(h, 0);
    ASSERT_NE(h, 0xFFFF);
    seen.insert(h);
    table.erase(h);
  }
  EXPECT_GT(seen.size(), 60u);  // freed slots are reused oldest first, spreading the values
}

TEST(HandleTable, FirstSlotKeepsSmallValuesFree) {
  HandleTable<int, 10, 32> table;
  for (int i = 0; i < 100; ++i) EXPECT_GE(table.insert(i), 32);
}

TEST(HandleTable, RecordsStayInPlaceWhileTableGrows) {
  HandleTable<int> table;
  const HANDLE first = table.insert(7);
  int* record = table.find(first);
  for (int i = 0; i < 3000; ++i) table.insert(i);
  EXPECT_EQ(table.find(first), record);
  EXPECT_EQ(*record, 7);
}

TEST(HandleTable, ForEachMayEraseTheVisitedHandle) {
  HandleTable<int> table;
  for (int i = 0; i < 10; ++i) table.insert(i);
  int visited = 0;
  table.for_each([&](HANDLE h, int& value) {
    ++visited;
    if (value % 2 == 0) table.erase(h);
  });
  EXPECT_EQ(visited, 10);
  EXPECT_EQ(table.size(), 5u);
}

}  // namespace
