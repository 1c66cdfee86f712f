// Whole jobs: every process with both coders and each sampling, compressed and read back. Lossless is exact, in
// grey and in colour; lossy stays within a bound on the mean error from what the colour conversion keeps.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <cstring>

#include "YUV.h"
#include "mdib.h"
#include "prog.h"
#include "job_fixture.h"

namespace {

struct RoundTripCase {
  const char* name;
  bool colour;
  int width, height;
  JobOptions options;
  double max_mean_error;  // 0: exact
};

int clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// What the colour conversion alone makes of a pixel.
void converted(const uint8_t* p, uint8_t* out) {
  const int y = clamp((lutRY[p[2]] + lutGY[p[1]] + lutBY[p[0]]) >> 2, 16, 235);
  const int u = clamp(((lutRU[p[2]] - lutBU[p[0]] - lutGU[p[1]]) >> 2) + 128, 16, 240);
  const int v = clamp(((lutRU[p[0]] - lutGV[p[1]] - lutRV[p[2]]) >> 2) + 128, 16, 240);
  out[2] = static_cast<uint8_t>(clamp((4 * y + lutUR[u]) >> 2, 16, 235));
  out[1] = static_cast<uint8_t>(clamp((4 * y - lutVG[v] - lutUG[u]) >> 2, 16, 235));
  out[0] = static_cast<uint8_t>(clamp((4 * y + lutVB[v]) >> 2, 16, 235));
}

class RoundTrip : public JobTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, DecodesWhatWasCompressed) {
  const RoundTripCase& c = GetParam();
  const Picture original = test_picture(c.width, c.height, c.colour);
  const std::string path = temp_path("picture.jif");
  ASSERT_NE(compress(original, c.options, path), 0u) << ::testing::PrintToString(message_ids());
  EXPECT_EQ(ComSize, file_bytes(path).size());
  Picture decoded;
  ASSERT_GT(decompress(path, &decoded), 0) << ::testing::PrintToString(message_ids());
  ASSERT_EQ(decoded.width, original.width);
  ASSERT_EQ(decoded.height, original.height);
  ASSERT_EQ(decoded.colour, original.colour);
  double total = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      uint8_t expected[3];
      if (c.colour && c.max_mean_error > 0)
        converted(&original.bytes[(static_cast<size_t>(y) * c.width + x) * 3], expected);
      else
        for (int k = 0; k < original.channels(); ++k) expected[k] = original.at(x, y, k);
      for (int k = 0; k < original.channels(); ++k) {
        const int difference = std::abs(decoded.at(x, y, k) - expected[k]);
        if (c.max_mean_error == 0) {
          ASSERT_EQ(difference, 0) << "first differing pixel (" << x << ", " << y << ") channel " << k;
        }
        total += difference;
      }
    }
  EXPECT_LE(total / (static_cast<double>(c.width) * c.height * original.channels()), c.max_mean_error);
  EXPECT_TRUE(message_ids().empty());
  EXPECT_TRUE(stray_files().empty());
}

constexpr int8_t S = kSequential, P = kProgressive, L = kLossless;

const RoundTripCase kCases[] = {
    {"SequentialHuffmanGrey", false, 23, 17, {S, 0, 0, 0, 50}, 6},
    {"SequentialArithmeticGrey", false, 23, 17, {S, 1, 0, 0, 50}, 6},
    {"SequentialHuffmanColour", true, 37, 29, {S, 0, 0, 0, 50}, 8},
    {"SequentialArithmeticColour", true, 37, 29, {S, 1, 0, 0, 50}, 8},
    {"SequentialHuffmanColour2x2", true, 37, 29, {S, 0, 1, 1, 50}, 12},
    {"SequentialArithmeticColour2x1", true, 37, 29, {S, 1, 1, 0, 50}, 12},
    {"SequentialHuffmanColour3x4", true, 37, 29, {S, 0, 2, 3, 50}, 16},
    {"SequentialArithmeticColour4x4", true, 41, 35, {S, 1, 3, 3, 20}, 16},
    {"SequentialHuffmanLevel1", true, 37, 29, {S, 0, 0, 0, 1}, 3},
    {"ProgressiveHuffmanGrey", false, 23, 17, {P, 0, 0, 0, 50}, 6},
    {"ProgressiveArithmeticGrey", false, 23, 17, {P, 1, 0, 0, 50}, 6},
    {"ProgressiveHuffmanColour", true, 37, 29, {P, 0, 0, 0, 50}, 8},
    {"ProgressiveArithmeticColour", true, 37, 29, {P, 1, 0, 0, 50}, 8},
    {"ProgressiveHuffmanColour2x2", true, 37, 29, {P, 0, 1, 1, 50}, 12},
    {"ProgressiveArithmeticColour4x1", true, 37, 29, {P, 1, 3, 0, 50}, 16},
    {"LosslessHuffmanGrey", false, 23, 17, {L, 0, 0, 0, 50}, 0},
    {"LosslessArithmeticGrey", false, 23, 17, {L, 1, 0, 0, 50}, 0},
    {"LosslessHuffmanColour", true, 37, 29, {L, 0, 1, 1, 50}, 0},
    {"LosslessArithmeticColour", true, 37, 29, {L, 1, 0, 0, 50}, 0},
    // Files of several code buffer windows, so that markers and intervals meet the window ends.
    {"SequentialHuffmanManyWindows", true, 400, 300, {S, 0, 0, 0, 1}, 3},
    {"SequentialArithmeticManyWindows", true, 400, 300, {S, 1, 0, 0, 1}, 3},
    {"ProgressiveHuffmanManyWindows", true, 400, 300, {P, 0, 0, 0, 1}, 3},
    {"ProgressiveArithmeticManyWindows", true, 400, 300, {P, 1, 0, 0, 1}, 3},
    {"LosslessHuffmanManyWindows", true, 400, 300, {L, 0, 0, 0, 50}, 0},
    {"LosslessArithmeticManyWindows", false, 600, 400, {L, 1, 0, 0, 50}, 0},
};

INSTANTIATE_TEST_SUITE_P(Processes, RoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using LosslessColour = JobTest;

// A lossless colour file of the older kind (no Adobe segment, components 0, 1, 2) holds Y, U, V: it still decodes
// through the colour conversion. A pixel of (100, 128, 128) read as Y, U, V is the grey 100.
TEST_F(LosslessColour, FilesWithoutTheAdobeSegmentStillDecodeThroughYuv) {
  Picture flat{8, 8, true, {}};
  for (int i = 0; i < 64; ++i) flat.bytes.insert(flat.bytes.end(), {100, 128, 128});
  const std::string path = temp_path("old.jif");
  ASSERT_NE(compress(flat, {kLossless, 0, 0, 0, 50}, path), 0u);
  std::vector<uint8_t> bytes = file_bytes(path), old;
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xEE) {  // drop the Adobe segment
      i += 2 + (bytes[i + 2] << 8 | bytes[i + 3]);
      continue;
    }
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC3)
      for (int c = 0; c < 3; ++c) bytes[i + 10 + 3 * c] = static_cast<uint8_t>(c);
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA)
      for (int c = 0; c < 3; ++c) bytes[i + 5 + 2 * c] = static_cast<uint8_t>(c + 1);
    old.push_back(bytes[i++]);
  }
  write_file(path, old);
  Picture decoded;
  ASSERT_GT(decompress(path, &decoded), 0) << ::testing::PrintToString(message_ids());
  EXPECT_EQ(decoded.bytes, std::vector<uint8_t>(64 * 3, 100));
}

}  // namespace

namespace {

using BandView = JobTest;

// A view of the bands written so far rebuilds the picture from those bands only: after band 0 every block is
// flat at its average.
TEST_F(BandView, AViewShowsOnlyTheBandsWrittenSoFar) {
  JIfo = {};
  JIfo.IMGTyp = kGreyImage;
  std::memset(JIfo.QT, 1, sizeof JIfo.QT);
  JIfo.SptrmSel[0][0] = 0, JIfo.SptrmSel[0][1] = 0;
  JIfo.SptrmSel[1][0] = 1, JIfo.SptrmSel[1][1] = 5;
  ASSERT_EQ(AllocIMG("__Y", 2, 8, 8, 1, 8, 0, 0, 1), 0);
  ASSERT_EQ(AllocIMG("__DCTY", 2, 8, 8, 1, 16, 0, 0, 1), 3);
  int16_t* coefficients = reinterpret_cast<int16_t*>(LockStrip(3, 0));
  coefficients[0] = 80;  // DC: an average of 10 above the middle
  coefficients[1] = 40;  // the first horizontal frequency, zig-zag position 1
  UnlockStrip(3, 0);
  auto samples_after_view = [](int band) {
    EXPECT_EQ(ViewBand(band), 1);
    const BYTE* y = LockStrip(0, 0);
    std::vector<int> row(y, y + 8);
    UnlockStrip(0, 0);
    return row;
  };
  const std::vector<int> averages = samples_after_view(0);
  EXPECT_EQ(averages, std::vector<int>(8, averages[0]));
  EXPECT_NEAR(averages[0], 138, 1);
  const std::vector<int> both = samples_after_view(1);
  EXPECT_GT(both.front(), both.back());
  EXPECT_EQ(samples_after_view(-1), both);
  free_working_images();
}

}  // namespace
