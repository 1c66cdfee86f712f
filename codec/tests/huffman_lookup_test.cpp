// The lookup-table Huffman reader against the bit-by-bit one: random code sets and random data with stuffed
// bytes, markers and window ends must give the same symbols, the same values and the same reader state.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "codec_fixture.h"
#include "coder.h"
#include "decode.h"
#include "hut.h"

namespace {

struct ReaderState {
  BYTE beef;
  int16_t byte_count;
  WORD point;
  char marker;
  bool operator==(const ReaderState&) const = default;
};

ReaderState reader_state() { return {beef, ByteCnt, CodeBufPoint, markersign}; }
void set_reader_state(const ReaderState& s) {
  beef = s.beef;
  ByteCnt = s.byte_count;
  CodeBufPoint = s.point;
  markersign = s.marker;
}

// The reference for receive: s calls of nextbit, stopping at a marker.
int receive_bit_by_bit(int s) {
  int v = 0;
  for (int i = 0; i < s; ++i) {
    const int bit = nextbit();
    if (markersign == 'y') break;
    v = 2 * v + bit;
  }
  return v;
}

// A random usable code set in Tc/Th, BITS, HUFFVAL form: lengths drawn until the code space or 256 codes run out.
std::vector<uint8_t> random_table(std::mt19937& rng) {
  std::vector<uint8_t> table(1 + 16 + 256, 0);
  for (;;) {
    uint8_t bits[16] = {};
    int total = 0;
    for (int l = 0; l < 16 && total < 256; ++l) {
      bits[l] = static_cast<uint8_t>(std::min<int>(256 - total, rng() % (l < 4 ? 4 : 40)));
      if (!huffman_codes_valid(bits)) bits[l] = 0;
      total += bits[l];
    }
    if (total == 0 || !huffman_codes_valid(bits)) continue;
    std::copy(bits, bits + 16, table.begin() + 1);
    for (int i = 0; i < 256; ++i) table[17 + i] = static_cast<uint8_t>(rng());
    return table;
  }
}

// Most of a window of random data with stuffed 0xFF bytes and restart markers; the end of the file follows as
// end-of-image markers. (Reading across windows goes through the round trips of the Huffman tests.)
std::vector<uint8_t> random_data(std::mt19937& rng) {
  std::vector<uint8_t> data(kCodeWindow - 1000);
  for (size_t i = 0; i < data.size(); ++i) {
    const unsigned pick = rng() % 400;
    data[i] = pick < 6 ? 0xFF : static_cast<uint8_t>(rng());
    if (data[i] == 0xFF && i + 1 < data.size()) data[++i] = pick == 0 ? static_cast<uint8_t>(0xD0 + rng() % 8) : 0;
  }
  data.back() = 0x12;
  return data;
}

class HuffmanLookupTest : public CodecTest {};

TEST_F(HuffmanLookupTest, LookupReaderAnswersExactlyAsTheBitByBitReader) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 12; ++round) {
    for (int t = 0; t < 2; ++t) {
      std::vector<uint8_t> dc = random_table(rng), ac = random_table(rng);
      std::copy(dc.begin() + 1, dc.end(), JIfo.HTDC[t]);
      std::copy(ac.begin() + 1, ac.end(), JIfo.HTAC[t]);
    }
    Init_decoder(1);
    start_decoding(random_data(rng));
    CodeBufPoint = 0;
    ByteCnt = 0;
    markersign = 'n';
    // The two readers see the same window only while neither refills it.
    while (CodeBufPoint < kCodeWindow - 8) {
      const ReaderState before = reader_state();
      const int op = static_cast<int>(rng() % 6);
      int fast, slow;
      if (op < 4) {
        const HuffmanDecodeTable& table = (op < 2 ? kDcDecodeTables : kAcDecodeTables)[op & 1];
        fast = decode_symbol(table);
        const ReaderState after = reader_state();
        set_reader_state(before);
        slow = decode(*table.ml, table.mincode, table.maxcode, table.valptr, table.hval);
        ASSERT_EQ(after, reader_state()) << "round " << round << " at " << CodeBufPoint;
      } else {
        const int s = static_cast<int>(rng() % 17);
        fast = receive(s);
        const ReaderState after = reader_state();
        set_reader_state(before);
        slow = receive_bit_by_bit(s);
        ASSERT_EQ(after, reader_state()) << "round " << round << " at " << CodeBufPoint;
      }
      ASSERT_EQ(fast, slow) << "round " << round << " at " << CodeBufPoint << " op " << op;
      // Past a marker the reader keeps finding it; step over it as the scan decoders do.
      if (markersign == 'y') {
        CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
        ByteCnt = 0;
        markersign = 'n';
      }
    }
  }
}

// The lossless decoder's rows come from intervals copied out of the window: the same samples as the window's DC
// decoder gives for each row, whether the row's data runs out early (the rest keeps the last value), runs past
// its samples, or holds invalid codes and sizes (a quarter of the symbols are random bytes up to 255).
TEST_F(HuffmanLookupTest, RowDecoderGivesTheSamplesOfTheWindowDecoder) {
  std::mt19937 rng(20261216);
  for (int round = 0; round < 8; ++round) {
    std::vector<uint8_t> dc = random_table(rng);
    // Mostly the sizes real tables name, so that codes and their bits often fit in one lookup.
    for (size_t i = 17; i < dc.size(); ++i)
      if (rng() % 4 != 0) dc[i] = static_cast<uint8_t>(rng() % 17);
    std::copy(dc.begin() + 1, dc.end(), JIfo.HTDC[0]);
    Init_decoder(0);
    select_decoder_tables(0, 0, 0);
    start_decoding(random_data(rng));
    CodeBufPoint = 0;
    for (int row = 0; CodeBufPoint < kCodeWindow - 4000; ++row) {
      const size_t width = 1 + rng() % 1500;
      const int16_t first = static_cast<int16_t>(rng() % 256);
      const WORD start = CodeBufPoint;
      ByteCnt = 0;
      markersign = 'n';
      predictor(0) = first;
      std::vector<BYTE> expected(width), samples(width);
      for (BYTE& sample : expected) {
        decode_dc(0);
        sample = static_cast<BYTE>(zz[0]);
      }
      CodeBufPoint = start;
      std::vector<BYTE> data;
      const size_t size = unstuff_interval(data, copy_interval(data));
      decode_dc_row(0, data.data(), size, first, samples.data(), width);
      ASSERT_EQ(samples, expected) << "round " << round << " row " << row << " at " << start;
      CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
    }
  }
}

// The sequential decoder's rows on several threads come from intervals copied out of the window and unstuffed:
// the same blocks as the window's decoder gives, and the same answer to whether the row ended on its marker,
// whether the data runs out early or past the row's blocks, or holds invalid codes, sizes and runs.
TEST_F(HuffmanLookupTest, BlockDecoderGivesTheBlocksOfTheWindowDecoder) {
  std::mt19937 rng(20261217);
  for (int round = 0; round < 8; ++round) {
    for (int t = 0; t < 2; ++t) {
      const std::vector<uint8_t> dc = random_table(rng);
      std::vector<uint8_t> ac = random_table(rng);
      ac[17] = 0x00;  // the shortest codes end blocks and skip 16, as in real tables
      ac[18] = 0xF0;
      std::copy(dc.begin() + 1, dc.end(), JIfo.HTDC[t]);
      std::copy(ac.begin() + 1, ac.end(), JIfo.HTAC[t]);
    }
    Init_decoder(1);
    start_decoding(random_data(rng));
    CodeBufPoint = 0;
    for (int row = 0; CodeBufPoint < kCodeWindow - 4000; ++row) {
      std::vector<int> components(1 + rng() % 40);
      for (int& c : components) c = static_cast<int>(rng() % 3);
      const WORD start = CodeBufPoint;
      ByteCnt = 0;
      markersign = 'n';
      pred = {};
      std::vector<int16_t> expected;
      for (int c : components) {
        decode_block(c);
        expected.insert(expected.end(), zz, zz + 64);
      }
      const WORD stopped_at = CodeBufPoint;
      CodeBufPoint = start;
      std::vector<BYTE> data;
      const size_t marker = copy_interval(data);
      const bool expected_on_marker = stopped_at == CodeBufPoint;
      pred = {};
      const size_t size = unstuff_interval(data, marker);
      UnstuffedReader reader{data.data(), size};
      std::vector<int16_t> blocks;
      for (int c : components) {
        decode_block(reader, c);
        blocks.insert(blocks.end(), zz, zz + 64);
      }
      ASSERT_EQ(blocks, expected) << "round " << round << " row " << row << " at " << start;
      ASSERT_EQ(reader.on_marker(), expected_on_marker) << "round " << round << " row " << row << " at " << start;
      CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
    }
  }
}

}  // namespace
