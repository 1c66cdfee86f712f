// Quantisation (.qt) and band (.bt) table files: exact sizes, value ranges, and the band rules.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "options.h"
#include "table_files.h"
#include "tool_test_support.h"

namespace {

std::string write_bytes(const ScratchFolder& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = folder.path(name);
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // reader opens a complete file.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path;
}

// Each value becomes two bytes, low byte first: 256 gives 00 01 and -3 gives FD FF, so values
// outside a byte reach the reader intact.
std::vector<uint8_t> qt_bytes(const std::vector<int>& values) {
  std::vector<uint8_t> bytes;
  for (int v : values) {
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  return bytes;
}

}  // namespace

TEST(TableFiles, QuantisationTableIsReadInNaturalOrder) {
  start_tool_environment();
  ScratchFolder folder;
  std::vector<int> values(64);
  for (int k = 0; k < 64; ++k) values[k] = k + 1;
  // 255 is the largest value accepted; 256 is refused in the next test.
  values[63] = 255;
  uint8_t table[64] = {};
  ASSERT_TRUE(read_quantisation_table(write_bytes(folder, "ok.qt", qt_bytes(values)), table));
  EXPECT_EQ(table[0], 1);
  // A zigzag reading would put the third value, 3, at index 8; finding 9 shows that the file's
  // order is kept row by row.
  EXPECT_EQ(table[8], 9);
  EXPECT_EQ(table[63], 255);
}

TEST(TableFiles, QuantisationTablesOutsideTheRulesAreRefused) {
  start_tool_environment();
  ScratchFolder folder;
  std::vector<int> zero(64, 10), big(64, 10), negative(64, 10);
  zero[5] = 0;
  big[63] = 256;
  negative[1] = -3;
  std::vector<uint8_t> short_file = qt_bytes(std::vector<int>(64, 10));
  // 64 two-byte values make 128 bytes; 127 and 129 must both be refused.
  short_file.pop_back();
  std::vector<uint8_t> long_file = qt_bytes(std::vector<int>(64, 10));
  long_file.push_back(0);
  const std::vector<std::vector<uint8_t>> files = {qt_bytes(zero), qt_bytes(big), qt_bytes(negative), short_file,
                                                   long_file};
  for (size_t i = 0; i < files.size(); ++i) {
    uint8_t table[64] = {};
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(read_quantisation_table(write_bytes(folder, "bad.qt", files[i]), table)) << "case " << i;
    // The message tells a bad table from a file that can't be opened, which has its own text
    // below.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not a quantisation table"), std::string::npos);
  }
  uint8_t table[64] = {};
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(read_quantisation_table(folder.path("missing.qt"), table));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("can't read"), std::string::npos);
}

TEST(TableFiles, BandTablesFollowTheBandRules) {
  start_tool_environment();
  ScratchFolder folder;
  // 32 bytes hold 16 (start, end) pairs; pair n sits at bytes 2n and 2n + 1.
  std::vector<uint8_t> standard(Def_Sptrm, Def_Sptrm + 32);
  int8_t table[32] = {};
  ASSERT_TRUE(read_band_table(write_bytes(folder, "std.bt", standard), table));
  EXPECT_EQ(table[31], 63);

  std::vector<uint8_t> zero_start = standard;  // entry 3 = (0, 5)
  zero_start[6] = 0;
  zero_start[7] = 5;
  std::vector<uint8_t> overlap = standard;  // entry 2 = (3, 7) overlaps entry 1 = (1, 3)
  // Start 3 equals the end of entry 1, so even one shared coefficient is refused.
  overlap[4] = 3;
  std::vector<uint8_t> past_end = standard;
  // The last pair may end at 63, the last of 64 coefficients, so 64 is one too far.
  past_end[31] = 64;
  const std::vector<uint8_t> short_file(standard.begin(), standard.end() - 1);
  for (const auto& bytes : {zero_start, overlap, past_end, short_file}) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(read_band_table(write_bytes(folder, "bad.bt", bytes), table));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not a valid band table"), std::string::npos);
  }
}
