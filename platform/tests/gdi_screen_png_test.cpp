// The screen written as a PNG file: signature, header with the screen's size and colour type, and the end chunk.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "testing_screen.h"
#include "windows.h"

namespace {

// Reads four bytes, highest first, as PNG stores its numbers. The caller makes sure that at + 3 is
// inside the vector; widening before the shift keeps a high first byte out of the sign bit of an
// int.
uint32_t big_endian(const std::vector<unsigned char>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST(GdiScreenPng, WritesAValidPictureOfTheWholeScreen) {
  const std::string path = ::testing::TempDir() + "tavrin_screen_test.png";
  ASSERT_TRUE(tavrin_testing::write_screen_png(path.c_str()));
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 33 bytes are the 8 of the signature and the 25 of the IHDR chunk: length 4, type 4, data 13,
  // checksum 4. This makes the fixed offsets below valid.
  ASSERT_GT(bytes.size(), 33u);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  EXPECT_EQ(big_endian(bytes, 16), static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)));
  EXPECT_EQ(big_endian(bytes, 20), static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN)));
  EXPECT_EQ(bytes[24], 8);  // bits per sample
  EXPECT_EQ(bytes[25], 2);  // RGB
  // The end chunk has no data, so the file closes with its type followed by a 4-byte checksum.
  EXPECT_EQ(std::string(bytes.end() - 8, bytes.end() - 4), "IEND");
  std::remove(path.c_str());
}

TEST(GdiScreenPng, AnUnwritablePathFails) {
  EXPECT_FALSE(tavrin_testing::write_screen_png("/nonexistent-directory/screen.png"));
  EXPECT_FALSE(tavrin_testing::write_screen_png(nullptr));
}

}  // namespace
