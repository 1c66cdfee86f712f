// Working images: strip sizing, the move to a swap file when memory runs out, and the colour tables.
#include <sys/stat.h>

#include <cstring>

#include "YUV.h"
#include "job_fixture.h"
#include "mdib.h"
#include "testing.h"

namespace {

using WorkingImages = JobTest;

TEST_F(WorkingImages, StripSizing) {
  struct Case {
    WORD col, row;
    int bits, blkmgn;
    int rows_per_strip, strip_count, rows_left;
    DWORD map_left;
  };
  const Case cases[] = {
      {640, 480, 8, 1, 24, 19, 0, 0},        // 20 strips of 15,360 bytes
      {640, 488, 8, 1, 24, 20, 8, 5120},     // a short last strip of 8 rows
      {16, 16, 8, 1, 16, 0, 0, 0},           // one strip: RowsPerStrip = the height
      {4096, 64, 8, 1, 8, 7, 0, 0},          // a band above 16 KB: one band per strip
      {1200, 64, 16, 4, 32, 1, 0, 0},        // a 16-bit band of 76,800 bytes
      {8000, 6000, 16, 1, 24, 249, 0, 0},    // large: strips grow so that there are at most 256
  };
  for (const Case& c : cases) {
    ASSERT_EQ(AllocIMG("__DCTY", 2, c.col, c.row, 1, c.bits, 0, 0, c.blkmgn), 3);
    const tagIMGINFO& img = IMG[3];
    EXPECT_EQ(img.RowsPerStrip, c.rows_per_strip) << c.col << "x" << c.row;
    EXPECT_EQ(img.StripCount, c.strip_count) << c.col << "x" << c.row;
    EXPECT_EQ(img.RowsLeft, c.rows_left);
    EXPECT_EQ(img.MapLeft, c.map_left);
    FreeIMG(3);
  }
}

TEST_F(WorkingImages, AFailedStripAllocationMovesTheWholeImageToItsSwapFile) {
  // The strip table is the first allocation; the third strip is the fourth.
  tavrin_testing::fail_allocation_after(4);
  ASSERT_EQ(AllocIMG("__U", 2, 640, 480, 1, 8, 0, 0, 1), 1);
  tavrin_testing::fail_allocation_after(0);
  EXPECT_EQ(IMG[1].Strip[0].flag, 0);
  const std::string swap = temp_path("swap.1");
  struct stat st;
  ASSERT_EQ(::stat(swap.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 640 * 480);
  // Strip 2 reads bytes 2 x MapPerStrip onward, and an unlock writes it back.
  BYTE* strip = LockStrip(1, 2);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip[0], 0);
  strip[5] = 77;
  UnlockStrip(1, 2);
  const std::vector<uint8_t> bytes = file_bytes(swap);
  EXPECT_EQ(bytes[2 * 15360 + 5], 77);
  FreeIMG(1);
  EXPECT_NE(::stat(swap.c_str(), &st), 0);
}

// Every lock of a swap-file strip counts: the buffer lives until the last unlock, which writes it back; a lock of
// another strip while one is held is refused rather than handed the held strip's bytes.
TEST_F(WorkingImages, SwapStripLocksAreCounted) {
  tavrin_testing::set_global_budget(tavrin_testing::global_bytes_in_use() + 1024 * 1024);
  ASSERT_EQ(AllocIMG("__U", 2, 640, 480, 1, 8, 0, 0, 1), 1);
  tavrin_testing::set_global_budget(1u << 30);
  ASSERT_EQ(IMG[1].Strip[0].flag, 0);
  BYTE* first = LockStrip(1, 3);
  BYTE* second = LockStrip(1, 3);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);
  EXPECT_EQ(LockStrip(1, 4), nullptr);
  EXPECT_EQ(message_ids(), std::vector<int>{10030});
  UnlockStrip(1, 3);
  first[9] = 55;  // still locked once: the buffer is alive
  UnlockStrip(1, 3);
  EXPECT_EQ(file_bytes(temp_path("swap.1"))[3 * 15360 + 9], 55);
  FreeIMG(1);
}

// A swap file is filled to its size at once, so it must leave room on its disk; otherwise none is made.
TEST_F(WorkingImages, ASwapFileThatWouldFillTheDiskIsNeverMade) {
  tavrin_testing::set_global_budget(tavrin_testing::global_bytes_in_use() + 1024 * 1024);
  tavrin_testing::fake_free_space(640 * 480 + (64 << 20) - 1);
  EXPECT_EQ(AllocIMG("__U", 2, 640, 480, 1, 8, 0, 0, 1), -1);
  EXPECT_EQ(message_ids(), std::vector<int>{10023});
  EXPECT_TRUE(stray_files().empty());
  tavrin_testing::fake_free_space(640 * 480 + (64 << 20));
  EXPECT_EQ(AllocIMG("__U", 2, 640, 480, 1, 8, 0, 0, 1), 1);
  tavrin_testing::set_global_budget(1u << 30);
  EXPECT_EQ(IMG[1].Strip[0].flag, 0);
  FreeIMG(1);
}

TEST_F(WorkingImages, OnlyTheSixNamesExist) { EXPECT_EQ(AllocIMG("__W", 2, 8, 8, 1, 8, 0, 0, 1), -1); }

TEST_F(WorkingImages, ColourTablesMatchTheirRules) {
  EXPECT_EQ(lutRY[16], 19);
  EXPECT_EQ(lutRY[235], 283);
  EXPECT_EQ(lutGY[128], 300);
  EXPECT_EQ(lutRU[255], 481);
  EXPECT_EQ(lutUR[16], -613);
  EXPECT_EQ(lutUR[127], -4);
  EXPECT_EQ(lutUR[129], 5);
  EXPECT_EQ(lutUR[235], 586);
  EXPECT_EQ(lutUG[16], -312);
  EXPECT_EQ(lutUG[240], 313);
  EXPECT_EQ(lutVG[127], 0);
  EXPECT_EQ(lutVG[240], 151);
  EXPECT_EQ(lutVB[16], -774);
  EXPECT_EQ(lutVB[127], -6);
  EXPECT_EQ(lutVB[240], 775);
}

TEST_F(WorkingImages, ConversionPadsWithTheLastColumnAndRow) {
  Picture p = test_picture(17, 17, true);
  document_window(make_image(p));
  JIfo = {};
  JIfo.IMGTyp = kColourImage;
  JIfo.CmprMthd = kSequential;
  JIfo.SubHorY = JIfo.SubVerY = 2;
  JIfo.SubHorU = JIfo.SubHorV = JIfo.SubVerU = JIfo.SubVerV = 1;
  ASSERT_EQ(RGBtoYUV(m_window), 1);
  EXPECT_EQ(IMG[0].col, 32);
  EXPECT_EQ(IMG[0].row, 32);
  EXPECT_EQ(IMG[1].col, 16);
  EXPECT_EQ(IMG[1].row, 16);
  const BYTE* u = LockStrip(1, 0);
  for (int r = 0; r < 16; ++r)
    for (int c = 9; c < 16; ++c) EXPECT_EQ(u[r * 16 + c], u[r * 16 + 8]);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(u[15 * 16 + c], u[8 * 16 + c]);
  UnlockStrip(1, 0);
  const BYTE* y = LockStrip(0, 0);
  for (int c = 17; c < 32; ++c) EXPECT_EQ(y[c], y[16]);
  UnlockStrip(0, 0);
  free_working_images();
}

}  // namespace

namespace {

// A budget that leaves no room beside the working images sends every one of them to a swap file; the file bytes
// and the decoded picture stay the same.
TEST_F(WorkingImages, SwapFilesChangeNeitherTheFileNorThePicture) {
  for (int8_t process : {kSequential, kProgressive, kLossless}) {
    const Picture picture = test_picture(301, 203, true);
    const JobOptions options{process, process == kLossless ? 0 : 1, 1, 1, 60};
    ASSERT_NE(compress(picture, options, temp_path("memory.jif")), 0u);
    Picture in_memory;
    ASSERT_GT(decompress(temp_path("memory.jif"), &in_memory), 0);

    tavrin_testing::set_global_budget(tavrin_testing::global_bytes_in_use() + 3 * 1024 * 1024);
    const DWORD written = compress(picture, options, temp_path("swapped.jif"));
    Picture swapped;
    const LONG image = decompress(temp_path("swapped.jif"), &swapped);
    tavrin_testing::set_global_budget(1u << 30);
    ASSERT_NE(written, 0u) << ::testing::PrintToString(message_ids());
    ASSERT_GT(image, 0);
    EXPECT_EQ(file_bytes(temp_path("memory.jif")), file_bytes(temp_path("swapped.jif"))) << int(process);
    EXPECT_EQ(in_memory.bytes, swapped.bytes);
    EXPECT_TRUE(stray_files().empty());
  }
}

}  // namespace
