// What the program makes of the bytes a source hands over: hand-made native DIBs (bottom-up, blue first, nibbles,
// bits, headers longer than the classic one, and blocks shorter than their header says), memory strips (rows of
// any length, strips outside the picture) and handles that are null or not the program's.
#include <cstring>
#include <string>
#include <vector>

#include "acquire_fixture.h"
#include "dc_state.h"
#include "imgbank.h"
#include "testing.h"
#include "twain.h"

namespace {

using tavrin_testing::recorded_message_boxes;

// Feeds hand-built picture data to the acquisition functions and checks what they store or refuse.
// For native transfers pack_dib turns a DibLayout into bytes, global_copy puts them into a global
// block, and DIB_To_MHANDLE makes an image that stored_rows reads back. For memory transfers
// StripTest allocates the image first, describes a strip in dcImageMemXfer and lets Update_MHANDLE
// place it. The tests work on the program's own globals, so StripTest puts the mechanism and image
// back afterwards, and loops that count messages clear them before each call.
constexpr char kDibRefused[] = "Global lock DIB handle error in DIB_To_MHANDLE.";

struct DibLayout {
  int width;
  int height;
  int bits;
  std::vector<RGBQUAD> table;
  std::vector<std::vector<BYTE>> rows;  // bottom row first, as stored; padded here
  DWORD header_size = sizeof(BITMAPINFOHEADER);
};

// Neither the table nor the number of rows is checked against the header, which lets a test build
// a block shorter than its header promises. header_size must be at least 40, the size of the
// structure copied in; bytes beyond that stay zero.
std::vector<BYTE> pack_dib(const DibLayout& layout) {
  BITMAPINFOHEADER head{};
  head.biSize = layout.header_size;
  head.biWidth = layout.width;
  head.biHeight = layout.height;
  head.biPlanes = 1;
  head.biBitCount = static_cast<WORD>(layout.bits);
  std::vector<BYTE> dib(layout.header_size);
  std::memcpy(dib.data(), &head, sizeof head);
  for (const RGBQUAD& entry : layout.table) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&entry);
    dib.insert(dib.end(), bytes, bytes + sizeof entry);
  }
  // Rows are rounded up to whole 32-bit units: 3 pixels of 4 bits are 12 bits, (12 + 31) / 32 = 1
  // unit, so 4 bytes.
  const size_t stride = (static_cast<size_t>(layout.width) * layout.bits + 31) / 32 * 4;
  for (std::vector<BYTE> row : layout.rows) {
    row.resize(stride);
    dib.insert(dib.end(), row.begin(), row.end());
  }
  return dib;
}

// The caller owns the block and frees it with GlobalFree, also after DIB_To_MHANDLE has read it.
HGLOBAL global_copy(const std::vector<BYTE>& bytes) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// The stored rows of an image: one byte per pixel up to 8 bits, RGB for 24, padded to 4.
std::vector<BYTE> stored_rows(LONG image) {
  IMGHEADER header{};
  EXPECT_FALSE(imgbank_failed(GET_IMGHEADER(static_cast<DWORD>(image), &header)));
  std::vector<BYTE> rows(static_cast<size_t>(header.wiWidthBytes) * header.wiHeight);
  const RECT all{0, 0, static_cast<int16_t>(header.wiWidth), static_cast<int16_t>(header.wiHeight)};
  EXPECT_FALSE(imgbank_failed(READ_RECT(static_cast<DWORD>(image), &all, rows.data(), kRectStorage)));
  return rows;
}

std::vector<RGBQUAD> grey_table(int entries) {
  std::vector<RGBQUAD> table;
  // The grey value wraps at 256, so entry 16 is black again like entry 0; the tests using this
  // table compare pixel indexes, not colours.
  for (int i = 0; i < entries; ++i) table.push_back(RGBQUAD{BYTE(i * 16), BYTE(i * 16), BYTE(i * 16), 0});
  return table;
}

using TransferTest = AcquireTest;

struct DibCase {
  const char* name;
  DibLayout dib;
  std::vector<BYTE> stored;  // top row first
};

TEST_F(TransferTest, NativeDibsBecomeTheirPictureTopDown) {
  // In the 24-bit case the second DIB row comes out first, and its pixel 40, 50, 60 becomes 60,
  // 50, 40. Pixels of 4 bits widen to a byte each, while 1-bit rows stay packed. The width 5 case
  // fills the DIB's padding with 9s and expects zeros, so source padding must not reach the store.
  const DibCase cases[] = {
      // Blue, green, red in the DIB; red first in the store; the bottom row of the DIB is the last row.
      {"24 bits", {2, 2, 24, {}, {{10, 20, 30, 1, 2, 3}, {40, 50, 60, 4, 5, 6}}},
       {60, 50, 40, 6, 5, 4, 0, 0, 30, 20, 10, 3, 2, 1, 0, 0}},
      // Odd width: the last byte's low nibble lands in the stored row's padding, never past it.
      {"4 bits odd", {3, 2, 4, grey_table(16), {{0x12, 0x30}, {0x45, 0x60}}},
       {4, 5, 6, 0, 1, 2, 3, 0}},
      {"1 bit", {10, 2, 1, {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}}, {{0xF0, 0xC0}, {0x0F, 0x40}}},
       {0x0F, 0x40, 0, 0, 0xF0, 0xC0, 0, 0}},
      {"8 bits width 5", {5, 1, 8, grey_table(256), {{1, 2, 3, 4, 5, 9, 9, 9}}}, {1, 2, 3, 4, 5, 0, 0, 0}},
  };
  for (const DibCase& c : cases) {
    const HGLOBAL dib = global_copy(pack_dib(c.dib));
    const LONG image = DIB_To_MHANDLE(dib);
    ASSERT_GT(image, 0) << c.name;
    EXPECT_EQ(stored_rows(image), c.stored) << c.name;
    FREE_IMG(static_cast<DWORD>(image));
    GlobalFree(dib);
  }
  EXPECT_TRUE(recorded_message_boxes().empty());
}

TEST_F(TransferTest, ColourTableIsReadWhereTheHeaderEnds) {
  // The header is 124 bytes long, so 84 zero bytes follow the classic 40. A reader that looked for
  // the table at offset 40 would find black entries instead of 4, 5, 6.
  DibLayout layout{2, 1, 1, {RGBQUAD{1, 2, 3, 0}, RGBQUAD{4, 5, 6, 0}}, {{0x40}}, 124};
  const HGLOBAL dib = global_copy(pack_dib(layout));
  const LONG image = DIB_To_MHANDLE(dib);
  ASSERT_GT(image, 0);
  IMGINFO info{};
  ASSERT_FALSE(imgbank_failed(GET_IMGINFO(static_cast<DWORD>(image), &info)));
  EXPECT_EQ(info.ColTab[1].rgbBlue, 4);
  EXPECT_EQ(info.ColTab[1].rgbRed, 6);
  EXPECT_EQ(stored_rows(image), (std::vector<BYTE>{0x40, 0, 0, 0}));
  FREE_IMG(static_cast<DWORD>(image));
  GlobalFree(dib);
}

TEST_F(TransferTest, DibsShorterThanTheirHeaderSaysAreRefused) {
  // Three rows of 4 bytes are promised and two are there. The next block has 16 of the 256 table
  // entries that 8 bits imply, and the last stops at byte 20, inside the header itself.
  DibLayout rows_missing{4, 3, 8, grey_table(256), {{1, 2, 3, 4}, {5, 6, 7, 8}}};
  DibLayout table_missing{4, 1, 8, grey_table(16), {{1, 2, 3, 4}}};
  std::vector<BYTE> header_only = pack_dib({4, 1, 24, {}, {}});
  header_only.resize(20);
  for (const std::vector<BYTE>& bytes : {pack_dib(rows_missing), pack_dib(table_missing), header_only}) {
    tavrin_testing::clear_message_boxes();
    const HGLOBAL dib = global_copy(bytes);
    EXPECT_EQ(DIB_To_MHANDLE(dib), 0);
    ASSERT_EQ(recorded_message_boxes().size(), 1u);
    EXPECT_EQ(recorded_message_boxes()[0].text, kDibRefused);
    GlobalFree(dib);
  }
}

// A memory transfer into an 8-bit picture of 8 × 4, strip by strip.
class StripTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    bXferMech = TWSX_MEMORY;
    TW_IMAGEINFO info{};
    info.ImageWidth = 8;
    info.ImageLength = 4;
    info.BitsPerPixel = 8;
    mhImage = Alloc_MHANDLE(&info);
    ASSERT_GT(mhImage, 0);
    buffer.assign(64, 7);
    dcImageMemXfer = TW_IMAGEMEMXFER{};
    // Memory keeps a bare pointer into buffer, so the vector must not be resized after this.
    dcImageMemXfer.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, 64, buffer.data()};
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp failed, so there may be no image to free.
    if (mhImage > 0) FREE_IMG(static_cast<DWORD>(mhImage));
    mhImage = 0;
    bXferMech = TWSX_NATIVE;
    TransferTest::TearDown();
  }
  void strip(TW_UINT32 x, TW_UINT32 y, TW_UINT32 columns, TW_UINT32 rows, TW_UINT32 bytes_per_row) {
    dcImageMemXfer.XOffset = x;
    dcImageMemXfer.YOffset = y;
    dcImageMemXfer.Columns = columns;
    dcImageMemXfer.Rows = rows;
    dcImageMemXfer.BytesPerRow = bytes_per_row;
    // The byte count follows from the row length, so a long enough row claims more than the 64
    // bytes of the buffer.
    dcImageMemXfer.BytesWritten = bytes_per_row * rows;
  }
  std::vector<BYTE> buffer;
};

TEST_F(StripTest, RowsOfAnyLengthLandInTheirRectangle) {
  for (BYTE i = 0; i < 10; ++i) buffer[i] = static_cast<BYTE>(i + 1);
  strip(3, 1, 5, 2, 5);  // rows of 5 bytes, not a multiple of 4
  EXPECT_EQ(Update_MHANDLE(), 1);
  const std::vector<BYTE> rows = stored_rows(mhImage);
  // Image rows are 8 bytes long, so column 3 of row 1 is at 1 * 8 + 3 = 11, and the strip's second
  // row starts at 19.
  EXPECT_EQ(std::vector<BYTE>(rows.begin() + 11, rows.begin() + 16), (std::vector<BYTE>{1, 2, 3, 4, 5}));
  EXPECT_EQ(std::vector<BYTE>(rows.begin() + 19, rows.begin() + 24), (std::vector<BYTE>{6, 7, 8, 9, 10}));
}

TEST_F(StripTest, StripsOutsideThePictureOrTheBufferAreRefused) {
  const std::vector<BYTE> before = stored_rows(mhImage);
  struct Case {
    TW_UINT32 x, y, columns, rows, bytes_per_row;
  };
  // In turn: columns end at 10 of 8; rows end at 5 of 4; 8 columns do not fit rows of 4 bytes; 4
  // rows of 20 bytes need 80 of 64; and the last offset plus its columns wraps to 16 in 32 bits.
  for (const Case& c : {Case{6, 0, 4, 1, 4}, Case{0, 3, 8, 2, 8}, Case{0, 0, 8, 1, 4}, Case{0, 0, 8, 4, 20},
                        Case{0xFFFFFFF0u, 0, 32, 1, 32}}) {
    strip(c.x, c.y, c.columns, c.rows, c.bytes_per_row);
    EXPECT_EQ(Update_MHANDLE(), 0) << c.x << "," << c.y << " " << c.columns << "x" << c.rows;
  }
  EXPECT_EQ(stored_rows(mhImage), before) << "nothing was written";
}

TEST_F(TransferTest, NullAndForeignHandlesMakeNoDocument) {
  bXferMech = TWSX_NATIVE;
  const HGLOBAL dib = global_copy(pack_dib({2, 1, 24, {}, {{1, 2, 3, 4, 5, 6}}}));
  // The second value is a live handle with extra bits set in its upper half; code that looked at
  // the lower half alone could take it for the block.
  for (DWORD handle : {DWORD{0}, DWORD{0x12340000u} | dib}) {
    tavrin_testing::clear_message_boxes();
    TWAIN_Input(handle);
    ASSERT_EQ(recorded_message_boxes().size(), 1u) << handle;
    EXPECT_EQ(recorded_message_boxes()[0].text, "Error, A NULL handle returned from Source.");
  }
  EXPECT_TRUE(documents().empty());
  EXPECT_NE(GlobalLock(dib), nullptr) << "a handle that was not the program's is left alone";
  GlobalUnlock(dib);
  GlobalFree(dib);
}

TEST_F(TransferTest, UnknownSizeIsRefusedBeforeAnyImageIsMade) {
  TW_IMAGEINFO info{};
  // One unknown dimension is enough for the refusal, though the length of 20 is usable.
  info.ImageWidth = -1;
  info.ImageLength = 20;
  info.BitsPerPixel = 8;
  EXPECT_EQ(Alloc_MHANDLE(&info), 0);
  ASSERT_EQ(recorded_message_boxes().size(), 1u);
  EXPECT_EQ(recorded_message_boxes()[0].text, "ImageWidth or ImageHeight returned from Source = -1.");
}

}  // namespace
