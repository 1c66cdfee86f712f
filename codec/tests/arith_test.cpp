// The QM arithmetic coder: its estimation table (against libjpeg's), the engine's first steps, value and block
// coding as decision sequences, the final-byte rules, and round trips with markers and window changes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "arith.h"
#include "codec_fixture.h"
#include "coder.h"

// libjpeg exports the same estimation table, packed as Qe << 16 | next MPS << 8 | switch << 7 | next LPS.
extern "C" const long jpeg_aritab[];

namespace {

using EngineState = std::tuple<uint32_t, uint32_t, int, int, int, int>;

EngineState engine_state() { return {qm::a, qm::c, qm::ct, qm::sc, qm::IndexCount, qm::mps}; }

struct SegmentEnd {
  std::vector<uint8_t> before;  // bytes the segment stored before its end
  uint32_t c;
  int sc;
  std::vector<uint8_t> end;  // the segment's bytes in the file
};

class ArithTest : public CodecTest {
 protected:
  // Ends a segment that starts `lead` bytes into the window, coded in place or in a row buffer of its own and
  // then stored; the file's bytes from the segment on.
  std::vector<uint8_t> segment_in_file(const SegmentEnd& k, WORD lead, bool in_row_buffer);

  // The engine's state after coding `decisions` one by one in a fresh segment.
  EngineState after_decisions(const std::vector<int>& decisions) {
    initenc();
    for (int d : decisions) EXPECT_TRUE(d ? code_1() : code_0());
    return engine_state();
  }

  std::vector<uint8_t> flushed(std::vector<uint8_t> before, uint32_t c, uint32_t a, int sc) {
    start_encoding();
    initenc();
    for (uint8_t b : before) put_code_byte(b);
    qm::c = c;
    qm::a = a;
    qm::ct = 0;
    qm::sc = static_cast<uint8_t>(sc);
    EXPECT_TRUE(flush());
    return {Codep, Codep + CodeBufPoint};
  }
};

TEST(ArithTable, RowsEqualTheStandardEstimationTable) {
  for (int i = 0; i < 113; ++i) {
    const long packed = jpeg_aritab[i];
    EXPECT_EQ(eem[i].index, i);
    EXPECT_EQ(eem[i].Qe_value, (packed >> 16) & 0xFFFF) << i;
    EXPECT_EQ(eem[i].Next_index_mps, (packed >> 8) & 0xFF) << i;
    EXPECT_EQ(eem[i].Switch_mps, (packed >> 7) & 1) << i;
    EXPECT_EQ(eem[i].Next_index_lps, packed & 0x7F) << i;
  }
}

TEST_F(ArithTest, FirstMpsDecisionNeedsNoRenormalisation) {
  start_encoding();
  initenc();
  ASSERT_TRUE(code_0());
  EXPECT_EQ(qm::a, 0xA5E3u);
  EXPECT_EQ(qm::ct, 11);
  EXPECT_EQ(qm::IndexCount, 0);
  EXPECT_EQ(CodeBufPoint, 0);
}

TEST_F(ArithTest, EmptyBlockIsSixtyFiveZeroDecisions) {
  start_encoding();
  initenc();
  std::memset(zz, 0, sizeof zz);
  ASSERT_TRUE(encode_a_dc(0) && encode_a_ac());
  const EngineState block = engine_state();
  EXPECT_EQ(block, after_decisions(std::vector<int>(65, 0)));
  EXPECT_NE(block, after_decisions(std::vector<int>(64, 0)));
  EXPECT_NE(block, after_decisions(std::vector<int>(66, 0)));
}

TEST_F(ArithTest, ValuesAreSignCategoryInUnaryThenTheLowBits) {
  const struct {
    int16_t value;
    std::vector<int> decisions;
  } cases[] = {
      {6, {0, 1, 1, 1, 0, 0, 1}},
      {-6, {1, 1, 1, 1, 0, 0, 1}},
      {1, {0, 0}},
      {-1, {1, 0}},
      {2, {0, 1, 0}},
      {5, {0, 1, 1, 1, 0, 0, 0}},
  };
  start_encoding();
  for (const auto& c : cases) {
    initenc();
    ASSERT_TRUE(encode_c(c.value));
    const EngineState coded = engine_state();  // before after_decisions runs the engine again
    EXPECT_EQ(coded, after_decisions(c.decisions)) << c.value;
  }
}

TEST_F(ArithTest, LastCoefficientEndsTheBlockWithoutFurtherDecisions) {
  start_encoding();
  initenc();
  std::memset(zz, 0, sizeof zz);
  zz[63] = 1;
  ASSERT_TRUE(encode_a_dc(0) && encode_a_ac());
  std::vector<int> decisions(64, 0);  // DC, end of block, 62 zeros
  decisions.insert(decisions.end(), {1, 0, 0});  // non-zero, sign, category
  const EngineState coded = engine_state();  // before after_decisions runs the engine again
  EXPECT_EQ(coded, after_decisions(decisions));
}

TEST_F(ArithTest, FinalBytesFollowTheTerminationRules) {
  // A trailing 0xFF keeps its stuffed 0x00 even though final zeros are dropped.
  EXPECT_EQ(flushed({}, 0, 0x8000, 1), (std::vector<uint8_t>{0xFF, 0x00}));
  // A carry into a stored 0xFE makes it 0xFF, followed by a stuffed 0x00.
  EXPECT_EQ(flushed({0xFE}, 0x07FFF000, 0x8000, 0), (std::vector<uint8_t>{0xFF, 0x00}));
  // Final zero bytes of the segment are not stored.
  EXPECT_EQ(flushed({0x12, 0x00, 0x00}, 0, 0x8000, 0), (std::vector<uint8_t>{0x12}));
}

const SegmentEnd kSegmentEnds[] = {
    {{0x12}, 0, 1, {0x12, 0xFF, 0x00}},                                // a stacked 0xFF ends the segment
    {{0x12, 0xFE}, 0x07FFF000, 0, {0x12, 0xFF, 0x00}},                 // a carry makes the last byte 0xFF
    {{0x12, 0x34}, 0x08000000 | 0x56u << 19, 0, {0x12, 0x35, 0x56}},  // a carry, then a new byte
    {{0x12, 0x34}, 0x08000000, 2, {0x12, 0x35}},                       // a carry through stacked bytes that are dropped
};

std::vector<uint8_t> ArithTest::segment_in_file(const SegmentEnd& k, WORD lead, bool in_row_buffer) {
  start_encoding();
  for (WORD i = 0; i < lead; ++i) EXPECT_TRUE(put_code_byte(0x55));
  std::vector<BYTE> row;
  if (in_row_buffer) arith_row_bytes = &row;
  initenc();
  for (uint8_t b : k.before) EXPECT_TRUE(in_row_buffer ? (row.push_back(b), true) : put_code_byte(b));
  qm::c = k.c;
  qm::a = 0x8000;
  qm::ct = 0;
  qm::sc = static_cast<uint8_t>(k.sc);
  EXPECT_TRUE(flush());
  arith_row_bytes = nullptr;
  if (in_row_buffer) {
    EXPECT_TRUE(put_arith_segment(row));
  }
  const std::vector<uint8_t> file = encoded_bytes();
  close_file();
  return {file.begin() + lead, file.end()};
}

// The same segment ends, placed so that their bytes cross the window's edge at every point: the file's bytes
// must not depend on where the window was written.
TEST_F(ArithTest, FinalBytesDoNotDependOnTheWindowEdge) {
  for (const SegmentEnd& k : kSegmentEnds)
    for (WORD lead = kCodeWindow - 4; lead < kCodeWindow; ++lead)
      EXPECT_EQ(segment_in_file(k, lead, false), k.end) << lead << " " << k.c;
}

// A segment coded in a row buffer (by another thread) is stored as if coded in place, wherever the window's edge
// falls, also when final zeros were already written with the window and so stay in the file.
TEST_F(ArithTest, ASegmentCodedInARowBufferIsStoredAsIfCodedInPlace) {
  std::vector<SegmentEnd> cases(std::begin(kSegmentEnds), std::end(kSegmentEnds));
  cases.push_back({{0x12, 0x00, 0x00, 0x00}, 0, 0, {}});
  for (const SegmentEnd& k : cases)
    for (WORD lead = kCodeWindow - 6; lead <= kCodeWindow; ++lead)
      EXPECT_EQ(segment_in_file(k, lead, true), segment_in_file(k, lead, false)) << lead << " " << k.c;
}

TEST_F(ArithTest, DroppingFinalZerosNeverReachesBeforeTheSegment) {
  start_encoding();
  put_code_byte(0x3F);  // the end of a scan header: Se, then Ah/Al = 0
  put_code_byte(0x00);
  initenc();
  ASSERT_TRUE(flush());
  EXPECT_EQ(std::vector<uint8_t>(Codep, Codep + CodeBufPoint), (std::vector<uint8_t>{0x3F, 0x00}));
}

struct Block {
  int component;
  int16_t values[64];
};

std::vector<Block> random_blocks(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> position(1, 63), magnitude(-300, 300), dc(-1025, 1015), n(0, 10);
  std::vector<Block> blocks;
  for (int i = 0; i < count; ++i) {
    Block b{i % 3, {}};
    b.values[0] = static_cast<int16_t>(i % 5 ? dc(random) : 0);
    for (int k = n(random); k > 0; --k) b.values[position(random)] = static_cast<int16_t>(magnitude(random));
    if (i % 11 == 0) b.values[63] = -32768;
    if (i % 13 == 0) b.values[1] = 32767;
    blocks.push_back(b);
  }
  return blocks;
}

TEST_F(ArithTest, RoundTripEndsEachSegmentOnItsMarker) {
  const std::vector<Block> blocks = random_blocks(5, 40000);
  const size_t per_segment = 1009;
  start_encoding();
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i % per_segment == 0) {
      if (i) {
        ASSERT_TRUE(flush());
        ASSERT_TRUE(put_code_marker(static_cast<BYTE>(0xD0 + (i / per_segment - 1) % 8)));
      }
      initenc();
      pred = {};
    }
    std::memcpy(zz, blocks[i].values, sizeof zz);
    ASSERT_TRUE(encode_a_dc(blocks[i].component) && encode_a_ac());
  }
  ASSERT_TRUE(flush() && put_code_marker(0xD9));
  const std::vector<uint8_t> file = encoded_bytes();
  ASSERT_GT(file.size(), 2u * kCodeWindow);
  for (size_t i = 0; i + 2 < file.size(); ++i) {
    if (file[i] == 0xFF) {
      ASSERT_TRUE(file[i + 1] == 0x00 || (file[i + 1] >= 0xD0 && file[i + 1] <= 0xD9)) << i;
    }
    // No segment ends in a zero byte unless it is the stuffing of a 0xFF.
    if (i > 0 && file[i] == 0x00 && file[i + 1] == 0xFF && file[i + 2] != 0x00) {
      ASSERT_EQ(file[i - 1], 0xFF) << i;
    }
  }

  close_file();
  start_decoding(file);
  CodeBufPoint = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i % per_segment == 0) {
      if (i) {
        ASSERT_EQ(markersign, 'y') << i;
        ASSERT_EQ(Codep[CodeBufPoint], 0xFF) << i;
        ASSERT_EQ(Codep[CodeBufPoint + 1], 0xD0 + (i / per_segment - 1) % 8) << i;
        CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
      }
      initdec();
      pred = {};
    }
    a_decode_block(blocks[i].component);
    ASSERT_EQ(0, std::memcmp(zz, blocks[i].values, sizeof zz)) << "block " << i;
  }
  EXPECT_EQ(markersign, 'y');
  EXPECT_EQ(Codep[CodeBufPoint], 0xFF);
  EXPECT_EQ(Codep[CodeBufPoint + 1], 0xD9);
}

// A segment placed so that its marker's 0xFF is the last byte of the window.
TEST_F(ArithTest, MarkerWhoseFfEndsTheWindowIsFoundWhereItStands) {
  start_encoding();
  const std::vector<Block> blocks = random_blocks(9, 3);
  initenc();
  for (const Block& b : blocks) {
    std::memcpy(zz, b.values, sizeof zz);
    ASSERT_TRUE(encode_a_dc(b.component) && encode_a_ac());
  }
  ASSERT_TRUE(flush());
  std::vector<uint8_t> segment(Codep, Codep + CodeBufPoint);
  std::vector<uint8_t> file(kCodeWindow - 1 - segment.size(), 0x55);
  const size_t start = file.size();
  file.insert(file.end(), segment.begin(), segment.end());
  file.insert(file.end(), {0xFF, 0xD7, 0xFF, 0xD9});
  close_file();

  start_decoding(file);
  CodeBufPoint = static_cast<WORD>(start);
  initdec();
  pred = {};
  for (const Block& b : blocks) {
    a_decode_block(b.component);
    ASSERT_EQ(0, std::memcmp(zz, b.values, sizeof zz));
  }
  EXPECT_EQ(markersign, 'y');
  EXPECT_EQ(CodeBufPoint, 0);
  EXPECT_EQ(Codep[0], 0xFF);
  EXPECT_EQ(Codep[1], 0xD7);
}

// A segment whose code ends in 0xFF, placed so that the 0xFF is the last byte of a window and its stuffed zero
// the first of the next: it still decodes to its blocks and ends on its marker.
TEST_F(ArithTest, SegmentEndingInFfAtTheWindowEdgeDecodes) {
  std::vector<Block> blocks;
  std::vector<uint8_t> segment;
  start_encoding();
  for (unsigned seed = 1; segment.size() < 2 || segment[segment.size() - 2] != 0xFF; ++seed) {
    ASSERT_LT(seed, 100000u);
    blocks = random_blocks(seed, 2);
    CodeBufPoint = 0;
    initenc();
    pred = {};
    for (const Block& b : blocks) {
      std::memcpy(zz, b.values, sizeof zz);
      ASSERT_TRUE(encode_a_dc(b.component) && encode_a_ac());
    }
    ASSERT_TRUE(flush());
    segment.assign(Codep, Codep + CodeBufPoint);
  }
  close_file();

  start_encoding();
  const size_t lead = kCodeWindow - (segment.size() - 1);
  for (size_t i = 0; i < lead; ++i) ASSERT_TRUE(put_code_byte(0x55));
  initenc();
  pred = {};
  for (const Block& b : blocks) {
    std::memcpy(zz, b.values, sizeof zz);
    ASSERT_TRUE(encode_a_dc(b.component) && encode_a_ac());
  }
  ASSERT_TRUE(flush() && put_code_marker(0xD9));
  const std::vector<uint8_t> file = encoded_bytes();
  close_file();
  ASSERT_EQ(std::vector<uint8_t>(file.begin() + lead, file.end() - 2), segment);

  start_decoding(file);
  CodeBufPoint = static_cast<WORD>(lead);
  initdec();
  pred = {};
  for (const Block& b : blocks) {
    a_decode_block(b.component);
    ASSERT_EQ(0, std::memcmp(zz, b.values, sizeof zz));
  }
  EXPECT_EQ(markersign, 'y');
  EXPECT_EQ(Codep[CodeBufPoint], 0xFF);
  EXPECT_EQ(Codep[CodeBufPoint + 1], 0xD9);
}

TEST_F(ArithTest, DecoderThatWasNeverStartedSaysSo) {
  markersign = '?';
  qm::a = 0x8000;
  qm::c = 0;
  qm::ct = 0;
  qm::IndexCount = 0;
  qm::Qe = eem[0].Qe_value;
  decoding();
  EXPECT_EQ(message_ids(), std::vector<int>{10025});
}

}  // namespace
