// Rectangle transfer: every conversion of reading and writing in one table, masks, clipping and modes.
#include <cstring>
#include <vector>

#include "imgbank_fixture.h"

namespace {

using Bytes = std::vector<BYTE>;

// One line of the conversion table, used in both directions: `stored` is placed in the raster and
// must read as `caller`, and `caller` is written back where the conversion loses nothing. As the
// case names show, mode 0 keeps the stored form, 2 packs pixels into bits, 4 spreads values over 0
// to 255 and 8 gives one byte per sample. In round trips deeper than 1 bit, pixels left of the
// rectangle must be 0 in `stored`, because the test clears the row first and only the 1-bit check
// masks them out.
struct ConversionCase {
  const char* name;
  WORD bpp;
  bool gray;
  WORD mode;
  WORD left, width;  // of a one-row rectangle in a picture 16 pixels wide
  Bytes stored;      // the row's stored bytes from its first byte (pixel 0)
  Bytes caller;      // the caller's row for the rectangle, fill bytes excluded
  bool round_trip;   // writing `caller` back gives `stored` again
};

// Gray samples of 2 and 4 bits are both stored times 17, so 5 is 0x55 and a 2-bit 3 is 0x33, not
// 0xFF; colour pixels are stored as plain indexes. Reading 12 to 18 bit pictures scales down and
// drops the fraction: 8 * 31 / 255 = 0.97 reads as 0, where a shift by 3 would give 1. Such values
// do not come back when written, which is why those cases are marked false.
const ConversionCase kCases[] = {
    {"1 bit realigned", 1, false, 0, 3, 8, {0b00010110, 0b11100000}, {0b10110111}, true},
    {"1 bit packed, short", 1, false, 2, 3, 5, {0b00010110, 0}, {0b10110000}, true},
    {"1 bit to bytes", 1, true, 8, 0, 4, {0b10100000}, {1, 0, 1, 0}, true},
    {"4 bit gray storage", 4, true, 0, 0, 3, {0x11, 0x22, 0xFF}, {0x11, 0x22, 0xFF}, true},
    {"4 bit gray full range", 4, true, 4, 0, 2, {0x11, 0x22}, {0x11, 0x22}, true},
    {"4 bit gray packed", 4, true, 2, 0, 3, {0x11, 0x22, 0x55}, {0x12, 0x50}, true},
    {"4 bit gray samples", 4, true, 8, 1, 2, {0, 0x55, 0xFF}, {5, 15}, true},
    {"2 bit gray samples", 2, true, 8, 0, 2, {0x33, 0x00}, {3, 0}, true},
    {"4 bit colour storage", 4, false, 0, 0, 2, {3, 15}, {3, 15}, true},
    {"4 bit colour samples", 4, false, 8, 0, 2, {3, 15}, {3, 15}, true},
    {"4 bit colour packed", 4, false, 2, 0, 3, {3, 15, 9}, {0x3F, 0x90}, true},
    {"4 bit colour full range", 4, false, 4, 0, 2, {1, 15}, {0x11, 0xFF}, true},
    {"8 bit any mode", 8, false, 5, 1, 2, {0, 7, 200}, {7, 200}, true},
    {"24 bit any mode", 24, false, 2, 0, 1, {1, 2, 3}, {1, 2, 3}, true},
    {"15 bit storage", 15, false, 0, 0, 1, {255, 0, 128}, {255, 0, 128}, true},
    {"15 bit full range", 15, false, 4, 0, 1, {255, 0, 128}, {255, 0, 128}, true},
    {"15 bit packed", 15, false, 2, 0, 1, {255, 0, 132}, {0b11111000, 0b00100000}, false},
    {"15 bit packed, extremes", 15, false, 2, 0, 1, {255, 0, 255}, {0b11111000, 0b00111110}, true},
    {"15 bit samples", 16, false, 8, 0, 1, {255, 8, 132}, {31, 0, 16}, false},
    {"12 bit packed", 12, false, 2, 0, 2, {255, 17, 34, 51, 68, 85}, {0xF1, 0x23, 0x45}, true},
    {"18 bit samples", 18, false, 8, 0, 1, {255, 4, 130}, {63, 0, 32}, false},
};

class RectTest : public ImgbankTest, public ::testing::WithParamInterface<Backing> {
 protected:
  // The backing is chosen after the base SetUp, which would otherwise reset it to memory.
  void SetUp() override {
    ImgbankTest::SetUp();
    use(GetParam());
  }
  // Makes a picture whose pixels are all 0 and remembers its raster. store() and stored()
  // therefore work on the picture made last; after a second call the first one can no longer be
  // inspected through them.
  LONG picture(WORD bpp, bool gray, WORD width = 16, WORD height = 2) {
    tag_ImgInfo info{};
    info.ImgHd.wiFilebpp = bpp;
    info.ImgHd.wiWidth = width;
    info.ImgHd.wiHeight = height;
    info.ImgHd.wiImgAttr = gray ? kImgGray : 0;
    LONG img = ALLOC_IMG(&info);
    EXPECT_GE(img, 0);
    m_raster = info.ImgHd.mhRester;
    m_width_bytes = info.ImgHd.wiWidthBytes;
    Bytes zeros((DWORD)m_width_bytes * height);
    store(0, zeros);
    return img;
  }
  // The byte count is passed as a WORD, so these helpers suit only pieces below 65536 bytes.
  void store(DWORD at, const Bytes& bytes) {
    GM_SEEK(m_raster, (LONG)at, 0);
    GM_WRITE(m_raster, (WORD)bytes.size(), bytes.data());
  }
  Bytes stored(DWORD at, size_t count) {
    Bytes bytes(count);
    GM_SEEK(m_raster, (LONG)at, 0);
    GM_READ(m_raster, (WORD)count, bytes.data());
    return bytes;
  }
  LONG m_raster = 0;
  WORD m_width_bytes = 0;
};

// Rounds up to a multiple of 4, the row alignment of the caller's buffer: 3 becomes 4, 4 stays 4
// and 5 becomes 8.
DWORD padded(size_t n) { return (DWORD)(n + 3) & ~3u; }

TEST_P(RectTest, EveryConversionReadsAndWrites) {
  for (const ConversionCase& c : kCases) {
    SCOPED_TRACE(c.name);
    LONG img = picture(c.bpp, c.gray);
    store(m_width_bytes, c.stored);  // row 1
    // Right and bottom are exclusive, so this covers row 1 alone. Row 0 stays zero and later shows
    // whether anything was written outside.
    RECT rect{(int16_t)c.left, 1, (int16_t)(c.left + c.width), 2};
    // Four extra bytes follow the padded row, and everything starts as 0xEE. This exposes both
    // fill bytes that were never cleared and a write past the end.
    Bytes buffer(padded(c.caller.size()) + 4, 0xEE);
    EXPECT_EQ(READ_RECT(img, &rect, buffer.data(), c.mode), (LONG)padded(c.caller.size()));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + c.caller.size()), c.caller);
    EXPECT_TRUE(std::all_of(buffer.begin() + c.caller.size(), buffer.begin() + padded(c.caller.size()),
                            [](BYTE b) { return b == 0; }));  // fill bytes
    EXPECT_EQ(buffer[padded(c.caller.size())], 0xEE);          // and not a byte more

    if (c.round_trip) {
      // Clearing the row first makes sure that the comparison sees what WRITE_RECT wrote and not
      // the bytes placed before the read.
      store(m_width_bytes, Bytes(c.stored.size(), 0));
      Bytes caller = c.caller;
      caller.resize(padded(caller.size()), 0);
      EXPECT_EQ(WRITE_RECT(img, &rect, caller.data(), c.mode, nullptr), (LONG)caller.size());
      // Pixels outside the rectangle were cleared above and stay cleared.
      Bytes expected = c.stored;
      Bytes after_clear_write = stored(m_width_bytes, c.stored.size());
      // In a 1-bit row the rectangle may begin or end within a byte, so the expected bytes keep
      // only its own bits. For left 3 and width 8 the masks are 0x1F and 0xE0.
      if (c.bpp == 1) {
        for (size_t i = 0; i < expected.size(); ++i) {
          BYTE inside = 0;
          for (int bit = 0; bit < 8; ++bit) {
            DWORD pixel = (DWORD)i * 8 + bit;
            if (pixel >= c.left && pixel < (DWORD)c.left + c.width) inside |= (BYTE)(0x80 >> bit);
          }
          expected[i] &= inside;
        }
      }
      EXPECT_EQ(after_clear_write, expected);
    }
    EXPECT_EQ(stored(0, m_width_bytes), Bytes(m_width_bytes, 0));  // row 0 untouched
    EXPECT_EQ(FREE_IMG(img), 0);
  }
}

// Writing samples scales up and drops the fraction: 1 * 255 / 31 = 8.2 is stored as 8, and 16
// gives 131. The value 200 is first limited to 31 and so becomes 255 instead of wrapping round.
TEST_P(RectTest, SampleWritesExpandToFullRange) {
  LONG img = picture(15, false);
  RECT rect{0, 0, 2, 1};
  Bytes caller = {31, 1, 0, 16, 200, 2, 0, 0};  // 200 lies above the 5-bit range and saturates
  EXPECT_EQ(WRITE_RECT(img, &rect, caller.data(), kRectSample, nullptr), 8);
  EXPECT_EQ(stored(0, 6), (Bytes{255, 8, 0, 131, 255, 16}));

  LONG gray = picture(4, true);
  Bytes five = {5, 0, 0, 0};
  RECT one{0, 0, 1, 1};
  WRITE_RECT(gray, &one, five.data(), kRectSample, nullptr);
  // This looks at the gray picture, the last one made: sample 5 is stored as 5 * 17 = 0x55.
  EXPECT_EQ(stored(0, 1)[0], 0x55);
  Bytes back(4);
  READ_RECT(gray, &one, back.data(), kRectSample);
  EXPECT_EQ(back[0], 5);
  READ_RECT(gray, &one, back.data(), kRectStorage);
  EXPECT_EQ(back[0], 0x55);
  FREE_IMG(img);
  FREE_IMG(gray);
}

// The mask has one byte per pixel, not per sample or bit, and any nonzero value lets the pixel
// through. With 0xAB, 0xCD packed and the mask 0, 1, 1, 0, only the middle pixels B and C arrive.
TEST_P(RectTest, MasksLetOnlyMarkedPixelsThrough) {
  struct {
    WORD bpp;
    WORD mode;
    Bytes caller;
    Bytes mask;
    Bytes expected;
  } cases[] = {
      {8, kRectStorage, {9, 8, 7, 6}, {1, 0, 0, 255}, {9, 0, 0, 6}},
      {24, kRectStorage, {1, 2, 3, 4, 5, 6, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 4, 5, 6}},
      {1, kRectPacked, {0xF0, 0, 0, 0}, {1, 0, 1, 0}, {0xA0}},
      {15, kRectSample, {31, 31, 31, 31, 31, 31, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 255, 255, 255}},
      {4, kRectPacked, {0xAB, 0xCD, 0, 0}, {0, 1, 1, 0}, {0, 0xB, 0xC, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bpp);
    LONG img = picture(c.bpp, false);
    WORD pixels = (WORD)(c.bpp == 24 || c.bpp == 15 ? 2 : 4);
    RECT rect{0, 0, (int16_t)pixels, 1};
    // The result counts the whole padded caller row, 8 bytes for two 3-byte pixels and 4
    // otherwise, whatever the mask holds back. Even a mask of zeros, tried below, returns the same
    // number while changing nothing.
    EXPECT_EQ(WRITE_RECT(img, &rect, c.caller.data(), c.mode, c.mask.data()), 4 + (c.bpp >= 15 ? 4 : 0));
    EXPECT_EQ(stored(0, c.expected.size()), c.expected);
    Bytes none(c.mask.size(), 0);
    Bytes before = stored(0, m_width_bytes);
    EXPECT_EQ(WRITE_RECT(img, &rect, c.caller.data(), c.mode, none.data()), 4 + (c.bpp >= 15 ? 4 : 0));
    EXPECT_EQ(stored(0, m_width_bytes), before);
    FREE_IMG(img);
  }
}

// A rectangle that is reversed or starts outside the picture transfers nothing and returns 0. One
// that only reaches too far is cut: from column 10 and row 1, a picture of 16 by 3 leaves 6 pixels
// in 2 rows, each padded to 8 bytes.
TEST_P(RectTest, ClippingModesAndStrides) {
  LONG img = picture(8, false, 16, 3);
  Bytes buffer(64, 0xEE);
  RECT reversed{5, 0, 2, 1};
  EXPECT_EQ(READ_RECT(img, &reversed, buffer.data(), 0), 0);
  RECT outside{16, 0, 20, 1};
  EXPECT_EQ(READ_RECT(img, &outside, buffer.data(), 0), 0);
  RECT negative{-1, 0, 4, 1};  // compared unsigned: far right of the picture
  EXPECT_EQ(READ_RECT(img, &negative, buffer.data(), 0), 0);
  RECT ten{0, 0, 10, 2};
  EXPECT_EQ(READ_RECT(img, &ten, buffer.data(), 0), 24);  // rows of 12 bytes with their fill
  RECT past{10, 1, 40, 9};
  EXPECT_EQ(READ_RECT(img, &past, buffer.data(), 0), 2 * 8);  // clipped to 6 × 2

  LONG one_bit = picture(1, false);
  Bytes untouched(8, 0xEE);
  // A mode that 1-bit pictures do not support returns 1 and leaves the buffer alone. That is
  // neither an error code nor a byte count, since counts are multiples of 4, so callers must test
  // for it separately.
  EXPECT_EQ(READ_RECT(one_bit, &ten, untouched.data(), kRectFullRange), 1);
  EXPECT_EQ(WRITE_RECT(one_bit, &ten, untouched.data(), 3, nullptr), 1);
  EXPECT_EQ(untouched, Bytes(8, 0xEE));

  tagImgHeader header;
  GET_IMGHEADER(img, &header);
  header.wiFilebpp = 7;
  // The header takes a depth of 7 here, and the refusal comes only when READ_RECT has to choose a
  // conversion.
  SET_IMGHEADER(img, &header);
  EXPECT_EQ(READ_RECT(img, &ten, buffer.data(), 0), imgbank_error(kGmErrUnsupported));
  EXPECT_EQ(READ_RECT(0x00020123, &ten, buffer.data(), 0), imgbank_error(kGmErrBadHandle));
  FREE_IMG(img);
  FREE_IMG(one_bit);
}

// Both backings run the full table, so rectangle transfers are checked on file rasters as well as
// on memory.
INSTANTIATE_TEST_SUITE_P(Backings, RectTest, ::testing::Values(Backing::Memory, Backing::File),
                         [](const auto& info) { return backing_name(info.param); });

}  // namespace
