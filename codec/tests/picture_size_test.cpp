// Every side the frame header can hold encodes and decodes: the working images round a side of 65,535 up to
// 65,536 samples, and the sequential decoder counts rows and columns beyond 32,767.
#include <cstdlib>

#include "job_fixture.h"
#include "testing.h"

namespace {

struct SizeCase {
  int width, height;
};

const SizeCase kSizes[] = {
    {1, 9},     {9, 1},     {32767, 9}, {9, 32767}, {32768, 9},
    {9, 32768}, {65528, 9}, {9, 65528}, {65532, 9}, {9, 65535},
};

using PictureSizes = JobTest;

TEST_F(PictureSizes, EverySideTheFrameCanHoldRoundTrips) {
  constexpr int8_t S = kSequential, P = kProgressive, L = kLossless;
  // 2 x 2 sampling rounds the luminance up to 16 samples, 4 x 4 to 32: both reach 65,536 at 65,535.
  const JobOptions jobs[] = {{S, 0, 1, 1, 50}, {S, 1, 3, 3, 50}, {P, 0, 1, 1, 50}, {L, 1, 0, 0, 50}};
  for (const SizeCase& size : kSizes) {
    // The image store holds rows of up to 65,532 bytes: wider pictures are grey, and 65,532 the widest.
    const Picture original = test_picture(size.width, size.height, 3 * size.width <= 65532);
    for (const JobOptions& job : jobs) {
      SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height << " process " << int(job.process)
                                        << " coder " << job.coder << " sampling " << job.hor + 1);
      const std::string path = temp_path("size.jif");
      ASSERT_NE(compress(original, job, path), 0u) << ::testing::PrintToString(message_ids());
      Picture decoded;
      ASSERT_GT(decompress(path, &decoded), 0) << ::testing::PrintToString(message_ids());
      ASSERT_EQ(decoded.width, size.width);
      ASSERT_EQ(decoded.height, size.height);
      double total = 0;
      for (size_t i = 0; i < original.bytes.size(); ++i) total += std::abs(decoded.bytes[i] - original.bytes[i]);
      EXPECT_LT(total / static_cast<double>(original.bytes.size()), 24);
      EXPECT_TRUE(message_ids().empty());
    }
  }
}

}  // namespace

namespace {

// A frame wider than the image store's rows is refused before any working image exists.
TEST_F(PictureSizes, AFrameTooWideToHoldIsRefusedFirst) {
  const std::string path = temp_path("wide.jif");
  ASSERT_NE(compress(test_picture(16, 16, true), {kSequential, 0, 0, 0, 50}, path), 0u);
  std::vector<uint8_t> bytes = file_bytes(path);
  size_t sof = 0;
  while (!(bytes[sof] == 0xFF && bytes[sof + 1] == 0xC0)) ++sof;
  for (int columns : {21845, 65535}) {
    bytes[sof + 7] = static_cast<uint8_t>(columns >> 8), bytes[sof + 8] = static_cast<uint8_t>(columns);
    write_file(path, bytes);
    recorded_messages().clear();
    EXPECT_EQ(decompress(path, nullptr), -1);
    EXPECT_EQ(message_ids(), std::vector<int>{10045});
  }
}

// A small file whose frame promises an enormous picture takes neither the memory nor the disk it asks for: past
// what a working image can address it is out of memory, and a swap file must leave room on its disk.
TEST_F(PictureSizes, AFramePromisingTooMuchIsRefusedBeforeMemoryOrDiskIsTaken) {
  const struct {
    int columns, rows;
    long long free_disk;
    int message;
  } cases[] = {{65528, 65535, -1, 10009}, {40000, 40000, 1ll << 30, 10023}};
  const std::string path = temp_path("bomb.jif");
  ASSERT_NE(compress(test_picture(16, 16, false), {kSequential, 0, 0, 0, 50}, path), 0u);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.columns << "x" << c.rows);
    std::vector<uint8_t> bytes = file_bytes(temp_path("bomb.jif"));
    size_t sof = 0;
    while (!(bytes[sof] == 0xFF && bytes[sof + 1] == 0xC0)) ++sof;
    bytes[sof + 5] = static_cast<uint8_t>(c.rows >> 8), bytes[sof + 6] = static_cast<uint8_t>(c.rows);
    bytes[sof + 7] = static_cast<uint8_t>(c.columns >> 8), bytes[sof + 8] = static_cast<uint8_t>(c.columns);
    write_file(temp_path("bomb-" + std::to_string(c.columns) + ".jif"), bytes);
    tavrin_testing::fake_free_space(c.free_disk);
    tavrin_testing::set_global_budget(256u << 20);
    tavrin_testing::take_global_peak();
    recorded_messages().clear();
    EXPECT_EQ(decompress(temp_path("bomb-" + std::to_string(c.columns) + ".jif"), nullptr), -1);
    EXPECT_EQ(message_ids(), std::vector<int>{c.message});
    EXPECT_LT(tavrin_testing::take_global_peak(), 4u << 20);
    EXPECT_TRUE(stray_files().empty());
  }
  tavrin_testing::set_global_budget(1u << 30);
}

}  // namespace
