// The Huffman coder: default tables (against libjpeg's), the codes of typical blocks, stuffing and padding,
// table checks, and round trips through the code buffer with markers and window changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "codec_fixture.h"
#include "coder.h"
#include "decode.h"
#include "hcode.h"
#include "hut.h"

extern "C" {
#include <jpeglib.h>
}

namespace {

// Encoder and decoder work on shared globals: a block passes through zz, its bytes through Codep
// at CodeBufPoint, and the DC predictions through pred. A test therefore loads the tables first,
// then opens a file, fills zz, codes DC before AC, and calls ajust_byte before it looks at the
// bytes.
class HuffmanTest : public CodecTest {
 protected:
  // Puts the default tables into JIfo as the header writer does, and builds both coders from them.
  void load_default_tables(int8_t process = kSequential) {
    // These three fields must be set before the headers are written, and both coders are built
    // afterwards, because they derive their codes from the tables that the header writer leaves in
    // JIfo.
    JIfo.IMGTyp = kColourImage;
    JIfo.CmprMthd = process;
    JIfo.CodMthd = kHuffmanCoding;
    write_jif_headers();
    Off = 0;
    Init_H_Coder(1);
    Init_decoder(1);
    start_interval();
  }

  // The state at the start of a restart interval, for both directions: no bits pending in the
  // writer, none left over in the reader, no marker seen, and all DC predictions 0. It leaves
  // CodeBufPoint alone, so a reader must already stand behind the marker.
  void start_interval() {
    reset_bit_writer();
    ByteCnt = 0;
    markersign = 'n';
    pred = {};
  }

  // The bits the encoder stored, as a string of '0' and '1', without the stuffed bytes.
  std::string stored_bits() const {
    // Only the current window is read, and bits still waiting in the writer are missing until
    // ajust_byte has run. The byte after each 0xFF is skipped: FF 00 80 gives nine ones and seven
    // zeros. Markers would be misread as data, so this suits only output without them.
    std::string bits;
    for (WORD i = 0; i < CodeBufPoint; ++i) {
      for (int b = 7; b >= 0; --b) bits += ((Codep[i] >> b) & 1) ? '1' : '0';
      if (Codep[i] == 0xFF) ++i;
    }
    return bits;
  }

  // Codes are right-aligned, so the first bit sent is bit size - 1. A symbol without a code has
  // size 0 and gives an empty string.
  std::string code_of(const uint16_t* codes, const uint8_t* sizes, int symbol) const {
    std::string bits;
    for (int b = sizes[symbol] - 1; b >= 0; --b) bits += ((codes[symbol] >> b) & 1) ? '1' : '0';
    return bits;
  }
};

// ---- Tables --------------------------------------------------------------------------------------
// libjpeg writes the standard tables when it is not asked to optimise; ours must be byte for byte the same.
std::map<int, std::vector<uint8_t>> libjpeg_default_tables() {
  // A null buffer with size 0 makes jpeg_mem_dest allocate the output itself; the caller must
  // release it with free, as jpeg_destroy_compress does not.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // The error handler has to be in place before jpeg_create_compress, which already reports
  // through it.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = 8;
  cinfo.image_height = 8;
  cinfo.input_components = 3;
  // jpeg_set_defaults reads the colour space, so it comes first. A colour picture is needed
  // because a grey one would bring only the two luminance tables.
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  unsigned char row[24] = {};
  JSAMPROW rows[1] = {row};
  while (cinfo.next_scanline < 8) jpeg_write_scanlines(&cinfo, rows, 1);
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);

  std::map<int, std::vector<uint8_t>> tables;
  // Starts behind the two bytes of the start-of-image marker and hops from segment to segment. It
  // must stop at the start of scan, since coded data follows there and has no lengths to hop by.
  for (unsigned long p = 2; p + 4 <= size && out[p] == 0xFF && out[p + 1] != 0xDA;) {
    // The length is big-endian and counts its own two bytes but not the marker, hence the step of
    // 2 + length.
    const unsigned length = out[p + 2] << 8 | out[p + 3];
    if (out[p + 1] == 0xC4) {
      // One segment may hold several tables, each a Tc/Th byte, 16 counts and as many values as
      // the counts add up to. The standard luminance DC table has 12 codes and so takes 17 + 12 =
      // 29 bytes.
      for (unsigned q = p + 4; q < p + 2 + length;) {
        int count = 0;
        for (int l = 1; l <= 16; ++l) count += out[q + l];
        tables[out[q]] = std::vector<uint8_t>(out + q, out + q + 17 + count);
        q += 17 + count;
      }
    }
    p += 2 + length;
  }
  std::free(out);
  return tables;
}

TEST(HuffmanTables, DefaultsEqualTheStandardTablesLibjpegWrites) {
  auto tables = libjpeg_default_tables();
  // Checked before the lookups, because operator[] would quietly add an empty entry for a missing
  // table.
  ASSERT_EQ(tables.size(), 4u);
  EXPECT_EQ(tables[0x00], std::vector<uint8_t>(std::begin(DCHufLum), std::end(DCHufLum)));
  EXPECT_EQ(tables[0x10], std::vector<uint8_t>(std::begin(ACHufLum), std::end(ACHufLum)));
  EXPECT_EQ(tables[0x01], std::vector<uint8_t>(std::begin(DCHufChr), std::end(DCHufChr)));
  EXPECT_EQ(tables[0x11], std::vector<uint8_t>(std::begin(ACHufChr), std::end(ACHufChr)));
}

TEST(HuffmanTables, ProgressiveTablesAddTheZeroBandSymbols) {
  const uint8_t* pairs[][2] = {{PrgrACHufLum, ACHufLum}, {PrgrACHufChr, ACHufChr}};
  for (auto& pair : pairs) {
    EXPECT_EQ(huffman_table_size(pair[0] + 1), 16 + 176);
    EXPECT_TRUE(huffman_codes_valid(pair[0] + 1));
    std::vector<bool> expected(256, false), present(256, false);
    for (int i = 0; i < 162; ++i) expected[pair[1][17 + i]] = true;
    // Fifteen symbols, 0x00 to 0xE0, but 0x00 is already the baseline end of block, so 14 are new:
    // 162 + 14 = 176. 0xF0 is in the baseline table too.
    for (int run = 0; run <= 14; ++run) expected[run << 4] = true;
    for (int i = 0; i < 176; ++i) {
      EXPECT_FALSE(present[pair[0][17 + i]]) << "symbol twice: " << int(pair[0][17 + i]);
      present[pair[0][17 + i]] = true;
    }
    EXPECT_EQ(present, expected);
  }
}

TEST(HuffmanTables, CodeSetsThatCannotBeDecodedAreRefused) {
  struct Case {
    const char* what;
    std::map<int, int> bits;  // code length -> count
    bool valid;
  };
  // One-bit codes are just 0 and 1, so three do not fit, and two would use the all-ones code,
  // which must stay free. In the valid set of 256, the 8-bit codes end at 0xFD and the 9-bit ones
  // are 0x1FC and 0x1FD, short of 0x1FF. The last case has room for its codes and fails on the
  // count of 300 alone.
  const Case cases[] = {
      {"standard DC", {{2, 1}, {3, 5}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}, true},
      {"empty", {}, true},
      {"256 codes", {{8, 254}, {9, 2}}, true},
      {"three codes of one bit", {{1, 3}}, false},
      {"all-ones code", {{1, 2}}, false},
      {"over-full at length 9", {{8, 255}, {9, 2}}, false},
      {"more than 256 codes", {{16, 200}, {15, 100}}, false},
  };
  for (const Case& c : cases) {
    uint8_t bits[16] = {};
    for (auto [length, count] : c.bits) bits[length - 1] = static_cast<uint8_t>(count);
    EXPECT_EQ(huffman_codes_valid(bits), c.valid) << c.what;
  }
}

// ---- Encoder -------------------------------------------------------------------------------------
TEST_F(HuffmanTest, EmptyLuminanceBlockIsDcCategoryZeroThenEob) {
  load_default_tables();
  start_encoding();
  std::memset(zz, 0, sizeof zz);
  ASSERT_TRUE(encode_dc(0));
  ASSERT_TRUE(encode_ac(0));
  ASSERT_TRUE(ajust_byte());
  EXPECT_EQ(stored_bits(), "00" "1010" "00");
}

TEST_F(HuffmanTest, BlocksCodeTheirDcDifferenceAndRuns) {
  load_default_tables();
  const std::string dc0 = code_of(dc_ehufco, dc_ehufsi, 0);
  const std::string eob = code_of(ac_ehufco, ac_ehufsi, 0x00), zrl = code_of(ac_ehufco, ac_ehufsi, 0xF0);
  EXPECT_EQ(zrl, "11111111001");
  EXPECT_EQ(code_of(ac_ehufco, ac_ehufsi, 0x41), "111011");
  struct Case {
    const char* what;
    std::map<int, int> values;  // zig-zag position -> value
    std::string bits;
  };
  // For a 1 at position 21, the 20 zeros before it become one ZRL for 16 and a run of 4 with size
  // 1, symbol 0x41. At position 63 the 62 zeros are three ZRL and a run of 14, symbol 0xE1. A
  // negative value sends the low bits of value - 1, so -2 becomes 01.
  const Case cases[] = {
      {"DC difference -1", {{0, -1}}, "010" "0" + eob},
      {"DC difference +1", {{0, 1}}, "010" "1" + eob},
      {"20 zeros then 1", {{21, 1}}, dc0 + zrl + "111011" "1" + eob},
      {"20 zeros then -1", {{21, -1}}, dc0 + zrl + "111011" "0" + eob},
      {"last coefficient set: no EOB", {{63, 1}}, dc0 + zrl + zrl + zrl + code_of(ac_ehufco, ac_ehufsi, 0xE1) + "1"},
      {"two values", {{0, 3}, {1, -2}}, code_of(dc_ehufco, dc_ehufsi, 2) + "11" + code_of(ac_ehufco, ac_ehufsi, 0x02) + "01" + eob},
  };
  for (const Case& c : cases) {
    start_encoding();
    // Clears the predictions, so that each case's DC value is also its difference.
    start_interval();
    std::memset(zz, 0, sizeof zz);
    for (auto [k, v] : c.values) zz[k] = static_cast<int16_t>(v);
    ASSERT_TRUE(encode_dc(0) && encode_ac(0) && ajust_byte());
    const std::string bits = stored_bits();
    EXPECT_EQ(bits.substr(0, c.bits.size()), c.bits) << c.what;
    // The size is rounded up to whole bytes: the 13 bits of the last case give 16, and the next
    // check wants the three extra ones to be 0.
    EXPECT_EQ(bits.size(), (c.bits.size() + 7) / 8 * 8) << c.what;
    EXPECT_EQ(bits.substr(c.bits.size()), std::string(bits.size() - c.bits.size(), '0')) << c.what;
    close_file();
  }
}

TEST_F(HuffmanTest, DataFfIsStuffedAndTheLastByteIsPaddedWithZeros) {
  struct Case {
    std::vector<std::pair<uint16_t, int>> writes;  // CodeWord, size
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {{{0xFFFF, 16}}, {0xFF, 0x00, 0xFF, 0x00}},
      {{{0x1FF, 9}}, {0xFF, 0x00, 0x80}},
      {{{0x5, 3}}, {0xA0}},
      {{{0x3, 2}, {0x3F, 6}, {0x12, 8}}, {0xFF, 0x00, 0x12}},
      {{{0x0, 0}}, {}},
  };
  for (const Case& c : cases) {
    start_encoding();
    reset_bit_writer();
    for (auto [word, size] : c.writes) {
      // tran takes the bits from the global CodeWord, right-aligned, so it must be set before each
      // call.
      CodeWord = word;
      ASSERT_TRUE(tran(size));
    }
    ASSERT_TRUE(ajust_byte());
    EXPECT_EQ(std::vector<uint8_t>(Codep, Codep + CodeBufPoint), c.bytes);
    close_file();
  }
}

// ---- Round trips ---------------------------------------------------------------------------------
struct Block {
  int component;
  int16_t values[64];
};

// Blocks that use every run/size symbol of the AC tables (codes of 15 and 16 bits included, after the lengths
// 13 and 14 that the luminance table skips), every DC category, and random sparse blocks.
std::vector<Block> test_blocks(unsigned seed, int random_count) {
  std::vector<Block> blocks;
  for (int component = 0; component < 3; ++component) {
    for (int run = 0; run < 16; ++run) {
      for (int size = 1; size <= 10; ++size) {
        Block b{component, {}};
        // Powers of two from 1 to 512, with a 0 now and then, make the differences between
        // neighbouring blocks jump through the categories.
        b.values[0] = static_cast<int16_t>((run * 10 + size) % 12 == 0 ? 0 : (1 << ((run + size) % 10)));
        // The largest magnitude of its size, placed after exactly run zeros: run 3 and size 4 put
        // -15 at position 4, symbol 0x34.
        b.values[1 + run] = static_cast<int16_t>(((run + size) & 1 ? -1 : 1) * ((1 << size) - 1));
        blocks.push_back(b);
      }
    }
  }
  std::mt19937 random(seed);
  // The DC range allows differences up to 2040, which need category 11, while AC values stay
  // within the 10 bits of the largest AC size.
  std::uniform_int_distribution<int> position(1, 63), magnitude(-1023, 1023), dc(-1025, 1015), count(0, 12);
  for (int i = 0; i < random_count; ++i) {
    Block b{i % 3, {}};
    b.values[0] = static_cast<int16_t>(dc(random));
    for (int n = count(random); n > 0; --n) b.values[position(random)] = static_cast<int16_t>(magnitude(random));
    // A block that ends at position 63 has no end-of-block code, so the decoder must stop by
    // counting.
    if (i % 7 == 0) b.values[63] = 5;
    blocks.push_back(b);
  }
  return blocks;
}

TEST_F(HuffmanTest, RoundTripAcrossRestartMarkersAndWindows) {
  load_default_tables();
  const std::vector<Block> blocks = test_blocks(11, 40000);
  // 40480 blocks make 41 intervals, so the restart number wraps several times. As 997 is no
  // multiple of 3, intervals also begin with different components.
  const size_t per_interval = 997;
  start_encoding();
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i % per_interval == 0) {
      if (i) {
        // The last byte must be filled up before a marker, which stands on a byte boundary. The
        // first marker, at block 997, is 0xD0, and the ninth is 0xD0 again.
        ASSERT_TRUE(ajust_byte());
        ASSERT_TRUE(put_code_marker(static_cast<BYTE>(0xD0 + (i / per_interval - 1) % 8)));
      }
      start_interval();
    }
    std::memcpy(zz, blocks[i].values, sizeof zz);
    ASSERT_TRUE(encode_dc(blocks[i].component) && encode_ac(blocks[i].component));
  }
  ASSERT_TRUE(ajust_byte() && put_code_marker(0xD9));
  std::vector<uint8_t> file = encoded_bytes();
  ASSERT_GT(file.size(), 2u * kCodeWindow) << "the data must cross window boundaries";
  EXPECT_EQ(ComSize + CodeBufPoint, file.size());
  for (size_t i = 0; i + 1 < file.size(); ++i)
    if (file[i] == 0xFF) {
      ASSERT_TRUE(file[i + 1] == 0x00 || (file[i + 1] >= 0xD0 && file[i + 1] <= 0xD9)) << i;
    }

  close_file();
  start_decoding(file);
  CodeBufPoint = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i % per_interval == 0) {
      if (i) {
        // The marker may lie across two windows; this brings both bytes into the buffer and may
        // change CodeBufPoint, so the index is read only afterwards.
        ensure_code_bytes(2);
        ASSERT_EQ(Codep[CodeBufPoint], 0xFF);
        ASSERT_EQ(Codep[CodeBufPoint + 1], 0xD0 + (i / per_interval - 1) % 8) << i;
        CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
      }
      start_interval();
    }
    ASSERT_TRUE(decode_block(blocks[i].component)) << i;
    ASSERT_EQ(0, std::memcmp(zz, blocks[i].values, sizeof zz)) << "block " << i;
  }
  ensure_code_bytes(2);
  EXPECT_EQ(Codep[CodeBufPoint], 0xFF);
  EXPECT_EQ(Codep[CodeBufPoint + 1], 0xD9);
}

TEST_F(HuffmanTest, ReaderStopsAtAMarkerAndKeepsFindingIt) {
  load_default_tables();
  start_decoding({0x00, 0xFF, 0xD3, 0x12});
  CodeBufPoint = 1;
  EXPECT_EQ(nextbit(), 0);
  EXPECT_EQ(markersign, 'y');
  EXPECT_EQ(CodeBufPoint, 1);
  EXPECT_EQ(beef, 0xD3);
  EXPECT_EQ(nextbit(), 0);
  EXPECT_EQ(CodeBufPoint, 1);

  // A block cut by the marker keeps its predictor as DC and nothing else.
  pred.u = 77;
  // Stale values show that the decoder clears the block itself.
  std::fill(zz, zz + 64, 9);
  EXPECT_FALSE(decode_block(1));
  EXPECT_EQ(zz[0], 77);
  for (int k = 1; k < 64; ++k) EXPECT_EQ(zz[k], 0);
}

// The 0xFF of a marker is the last byte of a window: after the refill the reader stands on it at index 0.
TEST_F(HuffmanTest, MarkerWhoseFfEndsTheWindowIsFoundWhereItStands) {
  load_default_tables();
  std::vector<uint8_t> file(kCodeWindow + 2, 0x00);
  file[kCodeWindow - 1] = 0xFF;  // marker RST5, then an empty luminance block (00 1010 00)
  file[kCodeWindow] = 0xD5;
  file[kCodeWindow + 1] = 0x28;
  start_decoding(file);
  CodeBufPoint = kCodeWindow - 1;
  start_interval();
  EXPECT_FALSE(decode_block(0));
  EXPECT_EQ(markersign, 'y');
  EXPECT_EQ(CodeBufPoint, 0);
  EXPECT_EQ(Codep[0], 0xFF);
  EXPECT_EQ(Codep[1], 0xD5);

  CodeBufPoint = 2;
  start_interval();
  // Set after start_interval, which would zero it; the coded difference of 0 then yields 5.
  pred.y = 5;
  EXPECT_TRUE(decode_block(0));
  EXPECT_EQ(zz[0], 5);
}

TEST_F(HuffmanTest, ScanDecoderFindsAMarkerThatStraddlesTheWindow) {
  std::vector<uint8_t> file(kCodeWindow + 1, 0x11);
  file[kCodeWindow - 1] = 0xFF;
  file[kCodeWindow] = 0xD9;
  start_decoding(file);
  CodeBufPoint = kCodeWindow - 1;
  ensure_code_bytes(2);
  EXPECT_EQ(CodeBufPoint, 0);
  EXPECT_EQ(Codep[0], 0xFF);
  EXPECT_EQ(Codep[1], 0xD9);
}

// The longest code plus one is accepted at the longest length and reads the entry behind the table's values,
// which the table builder keeps at 0 (an end of block for an AC table).
TEST_F(HuffmanTest, AllOnesPastTheLongestCodeReadsThePaddingEntry) {
  load_default_tables();
  start_decoding({0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xD9});
  CodeBufPoint = 0;
  start_interval();
  const HuffmanDecodeTable& ac = kAcDecodeTables[0];
  // The longest luminance AC code is 0xFFFE with 16 bits. The two stuffed 0xFF bytes supply
  // exactly 16 ones, so the reader never reaches the marker behind them.
  EXPECT_EQ(decode(*ac.ml, ac.mincode, ac.maxcode, ac.valptr, ac.hval), 0x00);
  EXPECT_EQ(markersign, 'n');
}

}  // namespace
