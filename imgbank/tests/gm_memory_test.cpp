// Swappable memory: chunk arithmetic, positions, locks, write-back and resizing, in memory and in files.
#include <filesystem>
#include <vector>

#include "imgbank_fixture.h"

namespace {

// Drives the GM_ functions through their return values and through the bytes they store, so that a
// block held in memory and one held in a file must look the same to a caller. The parameter picks
// the budget before a test allocates anything, and alloc() then checks that the block really
// landed on that side. Tests on GmTest run for both backings; those on GmFileTest choose their own
// budget and look at the file, the fallback and the limits. Throughout, the second argument of
// GM_UNLOCK is 1 for an unchanged chunk and 0 for a changed one.
class GmTest : public ImgbankTest, public ::testing::WithParamInterface<Backing> {
 protected:
  // The base SetUp ends by choosing the large memory budget, so the parameter's budget has to be
  // set after it; the other way round the File runs would quietly test memory blocks.
  void SetUp() override {
    ImgbankTest::SetUp();
    use(GetParam());
  }
  // The kind is checked on every allocation because a wrong budget would otherwise leave the tests
  // passing on the wrong backing. The high word of a handle carries the kind, the low word the
  // slot.
  LONG alloc(DWORD size, WORD chunk = 0, WORD flags = 0) {
    LONG h = GM_ALLOC(size, chunk, flags);
    EXPECT_GE(h, 0);
    EXPECT_EQ(kind_of(h), GetParam() == Backing::Memory ? kGmMemoryBlock : kGmFileBlock);
    return h;
  }
  // The bytes from `offset` to the end of its chunk, as a lock reports them.
  WORD chunk_rest(LONG h, DWORD offset) {
    // The chunk is released before the length is returned, so only the number may be used
    // afterwards, not the pointer.
    GMLOCK lock;
    EXPECT_EQ(GM_LOCK(h, offset, &lock), 0);
    EXPECT_EQ(GM_UNLOCK(lock.h, 1), 1);
    return lock.wLen;
  }
};

struct ChunkCase {
  DWORD size;
  WORD chunk;
  DWORD offset;
  WORD rest;
};

// A chunk size of 0 means 65535 bytes. So 100000 bytes make chunks of 65535 and 34465, and 65536
// bytes leave a second chunk of a single byte: offsets 65534 and 65535 both report 1, one as the
// end of the first chunk and one as the whole second.
TEST_P(GmTest, ChunkArithmetic) {
  const ChunkCase cases[] = {
      {100000, 0, 0, 65535},      {100000, 0, 65535, 34465}, {100000, 0, 99999, 1},
      {65536, 0, 65534, 1},       {65536, 0, 65535, 1},      {131072, 65535, 131070, 2},
      {131072, 65535, 65535, 65535}, {1056, 1056, 32, 1024},
  };
  for (const ChunkCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " by " << c.chunk << " at " << c.offset);
    LONG h = alloc(c.size, c.chunk);
    EXPECT_EQ(chunk_rest(h, c.offset), c.rest);
    EXPECT_EQ(GM_FREE(h), 1);
  }
}

// The third argument of GM_SEEK is 0 from the start, 1 from the current position and 2 from the
// end. Results are held between 0 and the size, so 300 - 400 gives 0 and not an error, and the end
// itself, 1000, is a valid position where reads return 0.
TEST_P(GmTest, SeekClampsAndReadsStopAtTheEnd) {
  LONG h = alloc(1000);
  EXPECT_EQ(GM_SEEK(h, 10, 2), 1000);
  EXPECT_EQ(GM_SEEK(h, -5, 0), 0);
  EXPECT_EQ(GM_SEEK(h, 300, 1), 300);
  EXPECT_EQ(GM_SEEK(h, -400, 1), 0);
  BYTE buffer[100];
  EXPECT_EQ(GM_SEEK(h, 0, 2), 1000);
  EXPECT_EQ(GM_READ(h, 100, buffer), 0);
  // From 960 only 40 of the 100 bytes asked for exist; the position moves by what was read, which
  // the next seek confirms.
  EXPECT_EQ(GM_SEEK(h, -40, 2), 960);
  EXPECT_EQ(GM_READ(h, 100, buffer), 40);
  EXPECT_EQ(GM_SEEK(h, 0, 1), 1000);
  EXPECT_EQ(GM_WRITE(h, 100, buffer), 0);  // a block never grows by writing
  EXPECT_EQ(GM_FREE(h), 1);
}

// The transfer starts 456 bytes into chunk 123 and ends in chunk 188: 544 bytes, then 64 whole
// chunks, then 991 bytes, together 65535, the largest count a WORD can hold.
TEST_P(GmTest, WritesAndReadsAcrossChunks) {
  LONG h = alloc(300000, 1000);
  std::vector<BYTE> data(70000);
  // The pattern repeats after 256 bytes, which does not divide the chunk size of 1000, so a chunk
  // stored in the wrong place would show up in the comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = (BYTE)(i * 7 + 3);
  GM_SEEK(h, 123456, 0);
  EXPECT_EQ(GM_WRITE(h, 65535, data.data()), 65535);
  EXPECT_EQ(GM_SEEK(h, 0, 1), 123456 + 65535);
  std::vector<BYTE> back(65535);
  GM_SEEK(h, 123456, 0);
  EXPECT_EQ(GM_READ(h, 65535, back.data()), 65535);
  EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin()));
  EXPECT_EQ(GM_FREE(h), 1);
}

TEST_P(GmTest, ZeroFilledBlock) {
  LONG h = alloc(5000, 0, kGmZeroInit);
  // Filled with 0xAA beforehand so that bytes the read failed to deliver cannot pass for zeros.
  // There is no seek because a new block starts at position 0.
  std::vector<BYTE> back(5000, 0xAA);
  EXPECT_EQ(GM_READ(h, 5000, back.data()), 5000);
  EXPECT_EQ(std::count(back.begin(), back.end(), 0), 5000);
  EXPECT_EQ(GM_FREE(h), 1);
}

// Offsets 10 and 20 lie in the first chunk and share one lock id that counts its locks; 70000 lies
// in the second chunk and gets its own. Each lock needs its own unlock, even when the ids are
// equal.
TEST_P(GmTest, LockIdsAndCounts) {
  LONG h = alloc(100000);
  GMLOCK first, second, other;
  ASSERT_EQ(GM_LOCK(h, 10, &first), 0);
  ASSERT_EQ(GM_LOCK(h, 20, &second), 0);
  ASSERT_EQ(GM_LOCK(h, 70000, &other), 0);
  EXPECT_EQ(first.h, second.h);
  EXPECT_NE(first.h, other.h);
  EXPECT_EQ(second.lpMem, first.lpMem + 10);
  EXPECT_EQ(GM_FREE(h), 0);  // locked chunks keep a block alive
  EXPECT_NE(last_report().find("locked"), std::string::npos);
  EXPECT_EQ(GM_UNLOCK(first.h, 1), 1);
  EXPECT_EQ(GM_UNLOCK(second.h, 1), 1);
  EXPECT_EQ(GM_UNLOCK(second.h, 1), 0);  // the slot is free now
  EXPECT_EQ(GM_UNLOCK(other.h, 1), 1);

  // Locking at or past the end succeeds but yields no lock: the id is kGmNoLock, the pointer null
  // and the length 0. Callers must test the id or length, not just the result. Unlocking kGmNoLock
  // is accepted, so they need no special case for it.
  GMLOCK past;
  EXPECT_EQ(GM_LOCK(h, 100000, &past), 0);
  EXPECT_EQ(past.h, kGmNoLock);
  EXPECT_EQ(past.lpMem, nullptr);
  EXPECT_EQ(past.wLen, 0);
  EXPECT_EQ(GM_UNLOCK(kGmNoLock, 0), 1);
  // Counted relative to this point because the refused GM_FREE above has already left a report.
  size_t before = reports();
  EXPECT_EQ(GM_UNLOCK(301, 0), 0);
  EXPECT_EQ(reports(), before + 1);
  EXPECT_EQ(GM_FREE(h), 1);
}

TEST_P(GmTest, ChangesThroughALockAreSeenAndKept) {
  LONG h = alloc(70000, 0, kGmZeroInit);
  GMLOCK lock;
  ASSERT_EQ(GM_LOCK(h, 65535, &lock), 0);  // the short last chunk
  lock.lpMem[0] = 0x5A;
  // The last chunk has 70000 - 65535 = 4465 bytes, so this is byte 69999 of the block, read back
  // below with a seek of -1 from the end.
  lock.lpMem[lock.wLen - 1] = 0xA5;
  BYTE seen[2];
  GM_SEEK(h, 65535, 0);
  EXPECT_EQ(GM_READ(h, 1, seen), 1);
  EXPECT_EQ(seen[0], 0x5A);  // a file block's reads see a locked chunk's unsaved bytes
  BYTE written = 0x33;
  GM_SEEK(h, 65536, 0);
  EXPECT_EQ(GM_WRITE(h, 1, &written), 1);
  EXPECT_EQ(lock.lpMem[1], 0x33);  // and writes reach it
  // The 0 marks the chunk as changed; with 1 a file block would drop the bytes set through the
  // pointer.
  EXPECT_EQ(GM_UNLOCK(lock.h, 0), 1);
  GM_SEEK(h, 65535, 0);
  BYTE back[2];
  EXPECT_EQ(GM_READ(h, 2, back), 2);
  EXPECT_EQ(back[0], 0x5A);
  EXPECT_EQ(back[1], 0x33);
  GM_SEEK(h, -1, 2);
  EXPECT_EQ(GM_READ(h, 1, back), 1);
  EXPECT_EQ(back[0], 0xA5);
  EXPECT_EQ(GM_FREE(h), 1);
}

// Content up to the smaller of the old and new sizes survives, and the handle stays the same as
// long as the block need not move. The 65535 bytes written here lie below the smallest size used,
// 70000, so they must come through both resizings.
TEST_P(GmTest, ResizeKeepsContentAndClampsPosition) {
  LONG h = alloc(100000);
  std::vector<BYTE> data(65535);
  for (size_t i = 0; i < data.size(); ++i) data[i] = (BYTE)(i % 251);
  EXPECT_EQ(GM_WRITE(h, 65535, data.data()), 65535);
  EXPECT_EQ(GM_REALLOC(h, 100000), h);
  GM_SEEK(h, 90000, 0);
  LONG shrunk = GM_REALLOC(h, 70000);
  ASSERT_EQ(shrunk, h);
  EXPECT_EQ(GM_SEEK(h, 0, 1), 70000);  // a position past the new end moves to it
  EXPECT_EQ(GM_SEEK(h, 0, 2), 70000);
  LONG grown = GM_REALLOC(h, 200000);
  ASSERT_EQ(grown, h);
  // 200000 bytes make three chunks of 65535 and one of 3395, so the last byte is the end of a
  // short fourth chunk that the shrunk block did not have.
  EXPECT_EQ(chunk_rest(h, 199999), 1);
  std::vector<BYTE> back(65535);
  GM_SEEK(h, 0, 0);
  EXPECT_EQ(GM_READ(h, 65535, back.data()), 65535);
  EXPECT_EQ(back, data);
  // Resizing to 0 frees the block. The result 0 is also what a refused handle gives, so a caller
  // cannot tell the two apart by it.
  EXPECT_EQ(GM_REALLOC(h, 0), 0);
  EXPECT_EQ(GM_FREE(h), 0);  // already gone
}

// The generator turns the backing into the test's suffix, so a failure shows at once whether
// memory or file blocks are affected.
INSTANTIATE_TEST_SUITE_P(Backings, GmTest, ::testing::Values(Backing::Memory, Backing::File),
                         [](const auto& info) { return backing_name(info.param); });

class GmFileTest : public ImgbankTest {};

// The name is fetched before the block is freed, since it is looked up by handle. Two steps up
// from the file, past the private folder, is the temporary directory; parent_path() drops the
// final slash, which is why it is added again for the comparison.
TEST_F(GmFileTest, BlockWithoutRoomBesideTheReserveLandsInANamedFile) {
  use(Backing::File);
  LONG h = GM_ALLOC(123457, 0, 0);
  ASSERT_GE(h, 0);
  EXPECT_EQ(kind_of(h), kGmFileBlock);
  std::string name = imgbank_testing::temp_file_name(h);
  std::filesystem::path path(name);
  char expected[16];
  snprintf(expected, sizeof expected, "TMPID%03u.$$$", (unsigned)LOWORD(h));
  EXPECT_EQ(path.filename().string(), expected);
  EXPECT_EQ(path.parent_path().parent_path().string() + "/", m_dir);  // in a private folder of entry 1
  EXPECT_EQ(std::filesystem::file_size(path), 123457u);
  EXPECT_EQ(GM_FREE(h), 1);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Chunks of 1000 in 2500 bytes leave a last chunk from 2000 to 2499, so a lock at 2100 reports 400
// bytes. The first change is thrown away by unlocking with 1, the second kept by unlocking with 0.
// Writing back a full 1000 bytes would stretch the file to 3000.
TEST_F(GmFileTest, OnlyDirtyChunksAreWrittenBackAndTheFileKeepsItsSize) {
  use(Backing::File);
  LONG h = GM_ALLOC(2500, 1000, kGmZeroInit);
  std::string name = imgbank_testing::temp_file_name(h);
  GMLOCK lock;
  ASSERT_EQ(GM_LOCK(h, 2100, &lock), 0);
  EXPECT_EQ(lock.wLen, 400);
  lock.lpMem[0] = 7;
  EXPECT_EQ(GM_UNLOCK(lock.h, 1), 1);  // declared unchanged: the file is not touched
  BYTE b = 0xFF;
  GM_SEEK(h, 2100, 0);
  GM_READ(h, 1, &b);
  EXPECT_EQ(b, 0);
  ASSERT_EQ(GM_LOCK(h, 2100, &lock), 0);
  lock.lpMem[0] = 7;
  EXPECT_EQ(GM_UNLOCK(lock.h, 0), 1);
  GM_SEEK(h, 2100, 0);
  GM_READ(h, 1, &b);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(std::filesystem::file_size(name), 2500u);  // the short last chunk goes back with its own length
  EXPECT_EQ(GM_FREE(h), 1);
}

// A block that no longer fits in memory is copied to a file under a new handle, and the old one
// stops working, so callers must go on with the result of GM_REALLOC. Content and position move
// along.
TEST_F(GmFileTest, GrowingPastMemoryMovesTheBlockToAFile) {
  tavrin_testing::set_global_budget(2'000'000);
  LONG h = GM_ALLOC(100000, 0, 0);
  ASSERT_EQ(kind_of(h), kGmMemoryBlock);
  std::vector<BYTE> data(65535);
  for (size_t i = 0; i < data.size(); ++i) data[i] = (BYTE)(i * 13);
  GM_WRITE(h, 65535, data.data());
  // Continues at 65535, where the first write stopped, and fills the block exactly: 65535 + 34465
  // = 100000.
  GM_WRITE(h, 34465, data.data());
  GM_SEEK(h, 4321, 0);
  LONG moved = GM_REALLOC(h, 5'000'000);
  ASSERT_GE(moved, 0);
  EXPECT_EQ(kind_of(moved), kGmFileBlock);
  EXPECT_NE(LOWORD(moved), LOWORD(h));
  EXPECT_EQ(GM_SEEK(moved, 0, 1), 4321);
  EXPECT_EQ(GM_SEEK(moved, 0, 2), 5'000'000);
  std::vector<BYTE> back(65535);
  GM_SEEK(moved, 0, 0);
  GM_READ(moved, 65535, back.data());
  EXPECT_EQ(back, data);
  GM_READ(moved, 34465, back.data());
  EXPECT_TRUE(std::equal(back.begin(), back.begin() + 34465, data.begin()));
  EXPECT_EQ(GM_SEEK(h, 0, 0), imgbank_error(kGmErrBadHandle));  // the old handle is gone
  EXPECT_EQ(GM_FREE(moved), 1);
}

// The first block leaves at most 50000 bytes above the reserve, so the second, of 100000, would
// eat into it and goes to a file instead. That fallback is normal operation and must not show a
// message box.
TEST_F(GmFileTest, TheReserveStaysFree) {
  tavrin_testing::set_global_budget(kGmReserve + 200000);
  LONG fits = GM_ALLOC(150000, 0, 0);
  EXPECT_EQ(kind_of(fits), kGmMemoryBlock);
  LONG too_big = GM_ALLOC(100000, 0, 0);
  EXPECT_EQ(kind_of(too_big), kGmFileBlock);
  EXPECT_EQ(reports(), 0u);
  GM_FREE(fits);
  GM_FREE(too_big);
}

TEST_F(GmFileTest, BadHandlesAreRefusedAndReported) {
  LONG h = GM_ALLOC(100, 0, 0);
  // The handles fail in different ways: zero, a wrong kind, a slot number of 301, the live block's
  // slot under another kind, and the slot after it, which holds no block.
  const DWORD bad[] = {0, (DWORD)MAKELONG(0, 3), (DWORD)MAKELONG(301, 2), (DWORD)MAKELONG(LOWORD(h), 1),
                       (DWORD)MAKELONG(LOWORD(h) + 1, 2)};
  for (DWORD handle : bad) {
    SCOPED_TRACE(handle);
    BYTE buffer[4];
    GMLOCK lock;
    tavrin_testing::clear_message_boxes();
    EXPECT_EQ(GM_SEEK(handle, 0, 0), imgbank_error(kGmErrBadHandle));
    EXPECT_EQ(GM_READ(handle, 4, buffer), imgbank_error(kGmErrBadHandle));
    EXPECT_EQ(GM_WRITE(handle, 4, buffer), imgbank_error(kGmErrBadHandle));
    EXPECT_EQ(GM_LOCK(handle, 0, &lock), imgbank_error(kGmErrBadHandle));
    // GM_REALLOC and GM_FREE answer a bad handle with 0, unlike the calls above, which return the
    // error code.
    EXPECT_EQ(GM_REALLOC(handle, 10), 0);
    EXPECT_EQ(GM_FREE(handle), 0);
    // One report for each of the six calls; the boxes are cleared at the top of the loop so the
    // count starts anew for every handle.
    EXPECT_EQ(reports(), 6u);
  }
  EXPECT_EQ(GM_FREE(h), 1);
}

TEST_F(GmFileTest, AllBlocksAndAllLockSlotsInUse) {
  std::vector<LONG> blocks;
  for (int i = 0; i < kGmBlocks; ++i) blocks.push_back(GM_ALLOC(16, 0, 0));
  EXPECT_EQ(GM_ALLOC(16, 0, 0), imgbank_error(kGmErrNoBlock));
  LONG big = blocks.back();
  GM_FREE(big);
  // Chunks of one byte make each offset a chunk of its own, so every lock takes a fresh slot
  // instead of raising the count of an earlier one. The extra chunk is there for the lock that
  // must fail.
  big = GM_ALLOC(kGmLockSlots + 1, 1, 0);
  std::vector<WORD> ids;
  GMLOCK lock;
  for (DWORD i = 0; i < kGmLockSlots; ++i) {
    ASSERT_EQ(GM_LOCK(big, i, &lock), 0);
    ids.push_back(lock.h);
  }
  EXPECT_EQ(GM_LOCK(big, kGmLockSlots, &lock), imgbank_error(kGmErrNoLockSlot));
  // The locks have to go first, because a block with locked chunks is not freed.
  for (WORD id : ids) GM_UNLOCK(id, 1);
  blocks.back() = big;
  for (LONG h : blocks) EXPECT_EQ(GM_FREE(h), 1);
}

// 200000 bytes need four chunks, so the attempt stops with part of the block already made. The
// budget is large here, which means only the forced failure can send the block to a file, and
// equal byte counts prove the partial block was given back.
TEST_F(GmFileTest, FailedMemoryAttemptLeavesNothingBehind) {
  DWORD before = tavrin_testing::global_bytes_in_use();
  tavrin_testing::fail_allocation_after(4);  // reserve, table, first chunk succeed; the second chunk fails
  LONG h = GM_ALLOC(200000, 0, 0);
  EXPECT_EQ(kind_of(h), kGmFileBlock);
  EXPECT_EQ(GM_FREE(h), 1);
  EXPECT_EQ(tavrin_testing::global_bytes_in_use(), before);
}

TEST_F(GmFileTest, ExportsAreBoundByNameAndOrdinal) {
  HINSTANCE lib = LoadLibrary("IMGBANK.DLL");
  // LoadLibrary reports failure with values below 32 by the Win16 convention, so a check for
  // nonzero would not be enough.
  ASSERT_GE(lib, 32);
  EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(kOrdGM_ALLOC)), reinterpret_cast<FARPROC>(&GM_ALLOC));
  EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(kOrdWRITE_RECT)), reinterpret_cast<FARPROC>(&WRITE_RECT));
  EXPECT_EQ(GetProcAddress(lib, "TEMPDRIVEDLGPROC"), reinterpret_cast<FARPROC>(&TEMPDRIVEDLGPROC));
  EXPECT_EQ(WEP(0), 1);
  FreeLibrary(lib);
}

}  // namespace
