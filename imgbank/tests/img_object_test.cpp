// Image objects: storage shapes, colour defaults, colour tables, resolutions, resizing and row locks.
#include <cstring>
#include <vector>

#include "imgbank_fixture.h"

namespace {

// Prepares the record that ALLOC_IMG completes and writes back, leaving every other field zero so
// that defaults apply. The tests here then follow an image from that record through its stored
// header, its colour table and its row locks to resizing and freeing. The image handle only names
// the header; the pixels sit in a separate block, mhRester, which several tests reach directly
// with the GM_ functions. LinesTest repeats the row tests with that block in memory and in a file.
tag_ImgInfo make_info(WORD bpp, WORD width, WORD height, WORD attr = 0) {
  tag_ImgInfo info{};
  info.ImgHd.wiFilebpp = bpp;
  info.ImgHd.wiWidth = width;
  info.ImgHd.wiHeight = height;
  info.ImgHd.wiImgAttr = attr;
  return info;
}

class ImgTest : public ImgbankTest {};

struct ShapeCase {
  WORD bpp, width;
  WORD width_bytes, membpp, rows_per_chunk;
};

// Depths 2 and 4 are stored as 8 bits a pixel and 12 to 18 as 24; rows are padded to a multiple of
// 4 bytes. For 101 pixels of 12 bits that is 303 bytes, padded to 304. The expected rows per chunk
// are 16384 divided by the row size, rounded down, but at least 1: 16384 / 304 gives 53, while a
// row of 18000 bytes still gets a chunk to itself.
TEST_F(ImgTest, StorageShapeForEveryDepth) {
  const ShapeCase cases[] = {
      {1, 100, 16, 1, 1024},   {2, 101, 104, 8, 157},  {4, 101, 104, 8, 157},     {8, 5, 8, 8, 2048},
      {12, 101, 304, 24, 53},  {15, 2, 8, 24, 2048},   {16, 3, 12, 24, 1365},     {18, 1, 4, 24, 4096},
      {24, 101, 304, 24, 53},  {24, 1000, 3000, 24, 5}, {24, 6000, 18000, 24, 1}, {24, 21844, 65532, 24, 1},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bpp << " bpp, " << c.width << " wide");
    tag_ImgInfo info = make_info(c.bpp, c.width, 3);
    LONG img = ALLOC_IMG(&info);
    ASSERT_GE(img, 0);
    tagImgHeader stored;
    EXPECT_EQ(GET_IMGHEADER(img, &stored), 32);
    EXPECT_EQ(std::memcmp(&stored, &info.ImgHd, sizeof stored), 0);  // the caller's record equals the stored one
    EXPECT_EQ(stored.wiWidthBytes, c.width_bytes);
    EXPECT_EQ(stored.wiMembpp, c.membpp);
    EXPECT_EQ(stored.wReserved1, c.rows_per_chunk);
    EXPECT_EQ(stored.dwiImgSize, 3u * c.width_bytes);
    GMLOCK lock;
    ASSERT_EQ(GM_LOCK(stored.mhRester, 0, &lock), 0);
    // The raster is 4 bytes longer than its rows, and a lock ends at the chunk. Three rows of 3000
    // bytes give 9004, below the chunk's 15000; three rows of 18000 are cut at one row, 18000.
    EXPECT_EQ(lock.wLen, std::min<DWORD>(3u * c.width_bytes + 4, (DWORD)c.width_bytes * c.rows_per_chunk));
    GM_UNLOCK(lock.h, 1);
    EXPECT_EQ(FREE_IMG(img), 0);
  }
}

// A 24-bit row of 21845 pixels takes 65535 bytes, and padding makes it 65536, one more than a WORD
// holds; 21844 pixels, or 65532 bytes, is the widest accepted above. Each refusal makes one
// report.
TEST_F(ImgTest, UnsupportedPicturesAreRefusedWithNothingAllocated) {
  const tag_ImgInfo cases[] = {make_info(3, 10, 10), make_info(32, 10, 10), make_info(8, 0, 10),
                               make_info(8, 10, 0), make_info(24, 21845, 1)};
  DWORD before = tavrin_testing::global_bytes_in_use();
  // Taken by value because ALLOC_IMG needs a record it may write to.
  for (tag_ImgInfo info : cases) EXPECT_EQ(ALLOC_IMG(&info), imgbank_error(kGmErrUnsupported));
  EXPECT_EQ(tavrin_testing::global_bytes_in_use(), before);
  EXPECT_EQ(reports(), std::size(cases));
}

struct ColourCase {
  WORD bpp, used, important;
  WORD stored_used, stored_important;
};

// A used count of 0 becomes the full palette of the depth, 256 for 8 bits, and stays 0 for 24
// bits. The important count is filled in only when both are 0: with 20 used and 0 important, the 0
// is kept.
TEST_F(ImgTest, ColourCountDefaults) {
  const ColourCase cases[] = {{1, 0, 0, 2, 2},     {2, 0, 0, 4, 4},     {4, 0, 0, 16, 16}, {8, 0, 0, 256, 256},
                              {24, 0, 0, 0, 0},    {8, 0, 10, 256, 10}, {8, 20, 0, 20, 0}, {4, 7, 3, 7, 3}};
  tag_ImgInfo info = make_info(8, 4, 4);
  LONG img = ALLOC_IMG(&info);
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bpp << " bpp " << c.used << "/" << c.important);
    // Every case starts from the allocated header, so counts filled in for one case cannot leak
    // into the next.
    tagImgHeader header = info.ImgHd;
    header.wiFilebpp = c.bpp;
    header.wiClrUsed = c.used;
    header.wiClrImportant = c.important;
    EXPECT_EQ(SET_IMGHEADER(img, &header), 32);
    tagImgHeader stored;
    GET_IMGHEADER(img, &stored);
    EXPECT_EQ(stored.wiClrUsed, c.stored_used);
    EXPECT_EQ(stored.wiClrImportant, c.stored_important);
    EXPECT_EQ(header.wiClrUsed, c.stored_used);  // applied to the caller's record too
  }
  FREE_IMG(img);
}

// A start of 250 with 10 entries is cut to the 6 that remain in a table of 256. A gray image
// ignores the new colours, yet SET_COLTAB still returns a nonzero value, 6, where a colour image
// returns the 24 bytes copied. The result therefore does not tell whether the table changed.
TEST_F(ImgTest, ColourTablesClipAndGrayImagesKeepTheirRamp) {
  tag_ImgInfo gray = make_info(8, 4, 4, kImgGray);
  LONG g = ALLOC_IMG(&gray);
  EXPECT_EQ(gray.ColTab[200].rgbRed, 200);
  RGBQUAD red[10];
  for (RGBQUAD& q : red) q = RGBQUAD{0, 0, 255, 0};
  EXPECT_EQ(SET_COLTAB(g, 250, 10, red), 6);
  RGBQUAD back[10] = {};
  EXPECT_EQ(GET_COLTAB(g, 250, 10, back), 24);
  // Red entries would have blue 0, so 250 shows that the gray ramp survived the call.
  EXPECT_EQ(back[0].rgbBlue, 250);
  EXPECT_EQ(back[6].rgbBlue, 0);  // not read: past the table

  tag_ImgInfo colour = make_info(8, 4, 4);
  LONG c = ALLOC_IMG(&colour);
  EXPECT_EQ(SET_COLTAB(c, 250, 10, red), 24);
  EXPECT_EQ(GET_COLTAB(c, 255, 1, back), 4);
  EXPECT_EQ(back[0].rgbRed, 255);
  // A start past the table is no error; nothing is copied and the result is 0.
  EXPECT_EQ(SET_COLTAB(c, 300, 5, red), 0);
  EXPECT_EQ(GET_COLTAB(c, 256, 5, back), 0);
  FREE_IMG(g);
  FREE_IMG(c);
}

// Dots per inch times 39.37, rounded: 72 gives 2834.64, stored as 2835. A horizontal value of 0
// makes both directions 100 dpi, so the 300 beside it is ignored and both read 3937. A vertical 0
// on its own stays 0.
TEST_F(ImgTest, BitmapInfoHeaderResolutions) {
  struct {
    WORD xdpi, ydpi;
    LONG xpels, ypels;
  } cases[] = {{300, 300, 11811, 11811}, {0, 300, 3937, 3937}, {72, 0, 2835, 0}, {2400, 600, 94488, 23622}};
  tag_ImgInfo info = make_info(4, 10, 7);
  LONG img = ALLOC_IMG(&info);
  for (const auto& c : cases) {
    tagImgHeader header = info.ImgHd;
    header.wiXdpi = c.xdpi;
    header.wiYdpi = c.ydpi;
    SET_IMGHEADER(img, &header);
    BITMAPINFOHEADER bi;
    EXPECT_EQ(GET_BMPINFOHEADER(img, &bi), 40);
    EXPECT_EQ(bi.biXPelsPerMeter, c.xpels);
    EXPECT_EQ(bi.biYPelsPerMeter, c.ypels);
    EXPECT_EQ(bi.biBitCount, 8);  // a 4-bit picture is described as stored
    EXPECT_EQ(bi.biClrUsed, 16u);
    // Ten pixels at one stored byte each are padded to 12 bytes a row.
    EXPECT_EQ(bi.biSizeImage, 7u * 12);
    EXPECT_EQ(bi.biHeight, 7);
  }
  FREE_IMG(img);
}

class LinesTest : public ImgbankTest, public ::testing::WithParamInterface<Backing> {
 protected:
  // The budget must be set before ALLOC_IMG, since the allocation decides where the raster lives.
  void SetUp() override {
    ImgbankTest::SetUp();
    use(GetParam());
    m_info = make_info(24, 1000, 40);  // 5 rows per 15000-byte chunk
    m_img = ALLOC_IMG(&m_info);
    ASSERT_GE(m_img, 0);
  }
  // The image goes first, while its budget and temporary directory are still in place; the base
  // TearDown resets both.
  void TearDown() override {
    EXPECT_EQ(FREE_IMG(m_img), 0);
    ImgbankTest::TearDown();
  }
  tag_ImgInfo m_info;
  LONG m_img = 0;
};

// Rows 3 and 4 end the first chunk, so a raster in a file yields 2 rows although 16 were asked
// for, and one in memory yields all 16. Callers must loop on LnNum rather than trust the count
// they requested.
TEST_P(LinesTest, RowsAcrossAChunkBoundaryAndPastTheLastRow) {
  tag_LnLock918 lock;
  ASSERT_EQ(LOCK_LINES(m_img, 3, 16, &lock), 0);
  bool in_file = GetParam() == Backing::File;
  EXPECT_EQ(lock.LnNum, in_file ? 2 : 16);  // a picture kept in files hands out one chunk per call
  for (int i = 0; i < lock.LnNum; ++i) std::memset(lock.LnTab[i], 3 + i, 3000);
  EXPECT_EQ(UNLOCK_LINES(lock.h, 0), 0);

  std::vector<BYTE> row(3000);
  for (int i = 0; i < lock.LnNum; ++i) {
    // Reads through the raster block itself, which proves that the row pointers led to the right
    // offsets. LnNum may still be used here because it lies in the caller's record; the row
    // pointers may not.
    GM_SEEK(m_info.ImgHd.mhRester, (3 + i) * 3000, 0);
    GM_READ(m_info.ImgHd.mhRester, 3000, row.data());
    EXPECT_EQ(std::count(row.begin(), row.end(), 3 + i), 3000) << "row " << 3 + i;
  }

  // Only rows 38 and 39 are left of 40. Starting at row 40 is answered with no lock and no rows,
  // but not with an error.
  ASSERT_EQ(LOCK_LINES(m_img, 38, 16, &lock), 0);
  EXPECT_EQ(lock.LnNum, 2);
  EXPECT_EQ(UNLOCK_LINES(lock.h, 1), 0);
  ASSERT_EQ(LOCK_LINES(m_img, 40, 1, &lock), 0);
  EXPECT_EQ(lock.h, kGmNoLock);
  EXPECT_EQ(lock.LnNum, 0);
}

TEST_P(LinesTest, LineLockIdsRunOutAndBadIdsAreRefused) {
  std::vector<WORD> ids;
  tag_LnLock1 lock;
  for (int i = 0; i < kLineLocks; ++i) {
    ASSERT_EQ(LOCK_LINES(m_img, (WORD)i, 0, &lock), 0);  // a count of 0 still takes an id
    EXPECT_EQ(lock.LnNum, 0);
    ids.push_back(lock.h);
  }
  EXPECT_EQ(LOCK_LINES(m_img, 0, 1, &lock), imgbank_error(kGmErrNoLineLock));
  for (WORD id : ids) EXPECT_EQ(UNLOCK_LINES(id, 1), 0);
  // An id can be released once only; a second release is refused like an id that was never given
  // out.
  EXPECT_EQ(UNLOCK_LINES(ids[0], 1), imgbank_error(kGmErrBadLockId));
  EXPECT_EQ(UNLOCK_LINES(30, 1), imgbank_error(kGmErrBadLockId));
}

// SET_IMGHEADER accepts the false sizes, so LOCK_LINES has to check them against the raster. With
// 7000 bytes a row, rows 0 and 1 end at 14000 inside the 15000-byte chunk, while row 2 would cross
// its end. Row 55 would start at 385000, far past a raster of about 120000 bytes.
TEST_P(LinesTest, AHeaderThatNoLongerMatchesItsRasterNeverHandsOutForeignBytes) {
  tagImgHeader header = m_info.ImgHd;
  header.wiHeight = 60;      // more rows than the raster has
  header.wiWidthBytes = 7000;  // rows that cross the raster's chunks
  SET_IMGHEADER(m_img, &header);
  tag_LnLock918 lock;
  LONG result = LOCK_LINES(m_img, 0, 16, &lock);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(lock.LnNum, 2);  // the rows wholly inside the first chunk
  UNLOCK_LINES(lock.h, 1);
  EXPECT_EQ(LOCK_LINES(m_img, 55, 1, &lock), imgbank_error(kGmErrUnsupported));
  header.wiWidthBytes = 0;
  SET_IMGHEADER(m_img, &header);
  EXPECT_EQ(LOCK_LINES(m_img, 0, 1, &lock), imgbank_error(kGmErrUnsupported));
}

// The second argument of REALLOC_IMG is the number of rows to add or, if negative, to remove: 40 +
// 100 = 140, then 140 - 139 = 1. Removing the last row is refused and the height stays 1. Row 39
// is marked because it was the final row before growing.
TEST_P(LinesTest, ResizingKeepsRows) {
  tag_LnLock1 lock;
  LOCK_LINES(m_img, 39, 1, &lock);
  std::memset(lock.LnTab[0], 0x39, 3000);
  UNLOCK_LINES(lock.h, 0);
  ASSERT_EQ(REALLOC_IMG(m_img, 100), m_img);
  tagImgHeader header;
  GET_IMGHEADER(m_img, &header);
  EXPECT_EQ(header.wiHeight, 140);
  EXPECT_EQ(header.dwiImgSize, 140u * 3000);
  LOCK_LINES(m_img, 39, 1, &lock);
  EXPECT_EQ(lock.LnTab[0][2999], 0x39);
  UNLOCK_LINES(lock.h, 1);
  ASSERT_EQ(REALLOC_IMG(m_img, -139), m_img);
  EXPECT_EQ(REALLOC_IMG(m_img, -1), imgbank_error(kGmErrUnsupported));
  GET_IMGHEADER(m_img, &header);
  EXPECT_EQ(header.wiHeight, 1);
}

INSTANTIATE_TEST_SUITE_P(Backings, LinesTest, ::testing::Values(Backing::Memory, Backing::File),
                         [](const auto& info) { return backing_name(info.param); });

// Here 100 rows of 3000 bytes fit the budget and 1000 rows do not. The image handle survives the
// move, but the raster handle changes, so a copy of mhRester taken earlier is out of date and the
// header must be fetched again.
TEST_F(ImgTest, ResizingMovesARasterThatOutgrowsMemoryToAFile) {
  tavrin_testing::set_global_budget(3'000'000);
  tag_ImgInfo info = make_info(24, 1000, 100);
  LONG img = ALLOC_IMG(&info);
  ASSERT_EQ(kind_of(info.ImgHd.mhRester), kGmMemoryBlock);
  tag_LnLock1 lock;
  LOCK_LINES(img, 99, 1, &lock);
  lock.LnTab[0][0] = 0x99;
  UNLOCK_LINES(lock.h, 0);
  ASSERT_EQ(REALLOC_IMG(img, 900), img);
  tagImgHeader header;
  GET_IMGHEADER(img, &header);
  EXPECT_EQ(kind_of(header.mhRester), kGmFileBlock);
  LOCK_LINES(img, 99, 1, &lock);
  EXPECT_EQ(lock.LnTab[0][0], 0x99);
  UNLOCK_LINES(lock.h, 1);
  EXPECT_EQ(FREE_IMG(img), 0);
}

// FREE_IMG returns 0 even while rows are locked. The image handle is dead from then on, but the
// raster stays so that the row pointers remain good; after the unlock, the holder of mhRester has
// to free it with GM_FREE.
TEST_F(ImgTest, FreeingAnImageWithLockedRowsKeepsTheRaster) {
  tag_ImgInfo info = make_info(8, 10, 10);
  LONG img = ALLOC_IMG(&info);
  tag_LnLock1 lock;
  LOCK_LINES(img, 0, 1, &lock);
  EXPECT_EQ(FREE_IMG(img), 0);
  lock.LnTab[0][0] = 1;  // still addressable
  EXPECT_EQ(UNLOCK_LINES(lock.h, 0), 0);
  EXPECT_EQ(GM_FREE(info.ImgHd.mhRester), 1);
  tagImgHeader header;
  EXPECT_EQ(GET_IMGHEADER(img, &header), imgbank_error(kGmErrBadHandle));
  EXPECT_EQ(GET_IMGHEADER(info.ImgHd.mhRester, &header), imgbank_error(kGmErrBadHandle));
}

}  // namespace
