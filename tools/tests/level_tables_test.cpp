// The shipped level tables: file layout, the order of the levels, and agreement with the reference library's
// quality tables, which the level rule promises.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include <jpeglib.h>

#include "level_tables.h"
#include "quant.h"
#include "tool_test_support.h"

namespace {

const uint8_t* pair_of(const std::array<uint8_t, kSettingsFileSize>& file, int level) {
  return file.data() + (level - 1) * kLevelPairSize;
}

int table_sum(const uint8_t* pair) {
  int sum = 0;
  for (size_t i = 0; i < kLevelPairSize; ++i) sum += pair[i];
  return sum;
}

}  // namespace

TEST(LevelTables, FileHasTheSettingsLayoutWithAnEmptyList) {
  const auto file = settings_file_image();
  ASSERT_EQ(file.size(), 13441u);
  EXPECT_EQ(file[12800], 0) << "list count";
  for (size_t i = 12801; i < file.size(); ++i) ASSERT_EQ(file[i], 0) << "list byte " << i;
}

TEST(LevelTables, LevelOneIsNearlyLosslessAndLevelHundredTheStrongest) {
  const auto file = settings_file_image();
  for (size_t i = 0; i < kLevelPairSize; ++i) EXPECT_EQ(pair_of(file, 1)[i], 1) << "level 1 entry " << i;
  EXPECT_EQ(pair_of(file, 100)[0], 255) << "level 100 luminance DC step";
  EXPECT_EQ(pair_of(file, 100)[64], 255) << "level 100 chrominance DC step";
}

TEST(LevelTables, EveryHigherLevelQuantisesMoreCoarsely) {
  const auto file = settings_file_image();
  for (int level = 2; level <= kLevelCount; ++level) {
    const uint8_t* lower = pair_of(file, level - 1);
    const uint8_t* higher = pair_of(file, level);
    for (size_t i = 0; i < kLevelPairSize; ++i) {
      ASSERT_GE(higher[i], lower[i]) << "level " << level << " entry " << i;
      ASSERT_GE(higher[i], 1) << "level " << level << " entry " << i;
    }
    EXPECT_GT(table_sum(higher), table_sum(lower)) << "level " << level;
  }
}

// The reference library's tables for quality 101 - L, in its natural order, must be the file's level L in
// zig-zag order: this checks the rule and the byte order together.
TEST(LevelTables, EqualTheReferenceLibraryQualityTables) {
  const auto file = settings_file_image();
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  for (int level = 1; level <= kLevelCount; ++level) {
    jpeg_set_quality(&cinfo, 101 - level, TRUE);
    const uint8_t* pair = pair_of(file, level);
    for (int k = 0; k < 64; ++k) {
      ASSERT_EQ(pair[zig_zag[k]], cinfo.quant_tbl_ptrs[0]->quantval[k]) << "level " << level << " lum " << k;
      ASSERT_EQ(pair[64 + zig_zag[k]], cinfo.quant_tbl_ptrs[1]->quantval[k]) << "level " << level << " chr " << k;
    }
  }
  jpeg_destroy_compress(&cinfo);
}

TEST(LevelTables, BuildWroteTheRuleBesideTheProgram) {
  std::ifstream in(program_directory_of_tests() + "TAVRIN.INI", std::ios::binary);
  ASSERT_TRUE(in) << "TAVRIN.INI missing beside the programs";
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto expected = settings_file_image();
  ASSERT_EQ(bytes.size(), expected.size());
  // Only the level tables: every run of the program beside the tests rewrites the recently-opened list after them.
  const size_t tables = 100 * 128;
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + tables, expected.begin()));
}
