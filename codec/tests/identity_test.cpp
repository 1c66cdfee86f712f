// Identity of output: a small corpus of pictures (odd sizes, grey and colour) compressed at several levels and
// samplings by every process and coder, each file and each decoded picture reduced to a hash and compared with
// the hashes the codec produced before any of its speed work (identity_hashes.txt). Any change to how the codec
// computes that alters one file byte, one decoded sample or one message shows up here.
// Both forms of the block and colour arithmetic (plain and vector) must match them, and so must 1, 2 and 4
// threads.
// Setting TAVRIN_IDENTITY_WRITE=FILE writes the current hashes to FILE instead of comparing.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "dct_vector.h"
#include "job_fixture.h"
#include "mode.h"
#include "threads.h"

namespace {

// A photo-like picture: gradients, a ripple, hard edges and seeded noise, so that every coefficient size, run
// length and end-of-band case occurs somewhere.
Picture corpus_picture(int width, int height, bool colour, uint32_t seed) {
  Picture p{width, height, colour, {}};
  uint32_t state = seed;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < p.channels(); ++k) {
        state = state * 1664525u + 1013904223u;
        int v = (x * 3 + y * 2) * (k + 1) + ((x * y + 7 * k) % 29) * 4 + static_cast<int>(state >> 28) * 3;
        if (((x / 6) ^ (y / 5)) % 3 == 0) v = 255 - v;
        p.bytes.push_back(static_cast<uint8_t>(v));
      }
  return p;
}

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

struct CorpusPicture {
  const char* name;
  int width, height;
  bool colour;
};

const CorpusPicture kPictures[] = {
    {"colour203x131", 203, 131, true},
    {"colour67x45", 67, 45, true},
    {"colour32x16", 32, 16, true},
    {"colour9x3", 9, 3, true},
    {"grey29x51", 29, 51, false},
};

const char* const kProcessNames[] = {"sequential", "progressive", "lossless"};
const int8_t kProcesses[] = {kSequential, kProgressive, kLossless};
const int kLevels[] = {1, 50, 100};
const int kSamplings[][2] = {{0, 0}, {1, 0}, {1, 1}};  // 1x1, 2x1, 2x2

std::map<std::string, std::string> read_golden(const std::string& path) {
  std::map<std::string, std::string> golden;
  std::ifstream in(path);
  std::string name, hashes;
  while (in >> name && std::getline(in, hashes)) golden[name] = hashes;
  return golden;
}

struct Way {
  const char* name;
  TransformForm form;
  int threads;
};

class CodecIdentity : public JobTest, public ::testing::WithParamInterface<Way> {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    if (GetParam().form == TransformForm::Vector && !vector_transforms_available())
      GTEST_SKIP() << "no vector arithmetic on this processor";
    transform_form = GetParam().form;
    set_codec_threads(GetParam().threads);
  }
  void TearDown() override {
    transform_form = saved;
    set_codec_threads(0);
    JobTest::TearDown();
  }
  const TransformForm saved = transform_form;
};

INSTANTIATE_TEST_SUITE_P(Ways, CodecIdentity,
                         ::testing::Values(Way{"plain", TransformForm::Plain, 1}, Way{"vector", TransformForm::Vector, 1},
                                           Way{"vector2threads", TransformForm::Vector, 2},
                                           Way{"vector4threads", TransformForm::Vector, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CodecIdentity, EveryFileAndDecodedPictureMatchesItsGoldenHash) {
  std::ostringstream current;
  const std::map<std::string, std::string> golden = read_golden(TAVRIN_IDENTITY_HASHES);
  for (const CorpusPicture& cp : kPictures) {
    const Picture picture = corpus_picture(cp.width, cp.height, cp.colour, static_cast<uint32_t>(cp.width * cp.height));
    for (int process = 0; process < 3; ++process)
      for (int coder = 0; coder < 2; ++coder)
        for (int level : kLevels)
          for (const auto& sampling : kSamplings) {
            const bool lossless = kProcesses[process] == kLossless;
            if ((lossless && level != 50) || ((lossless || !cp.colour) && sampling[0] + sampling[1] != 0)) continue;
            char name[96];
            std::snprintf(name, sizeof name, "%s/%s/%s/level%d/%dx%d", cp.name, kProcessNames[process],
                          coder ? "arithmetic" : "huffman", level, sampling[0] + 1, sampling[1] + 1);
            const std::string path = temp_path("identity.jif");
            recorded_messages().clear();
            const DWORD size = compress(picture, {kProcesses[process], coder, sampling[0], sampling[1], level}, path);
            Picture decoded;
            const bool decoded_ok = decompress(path, &decoded) > 0;
            std::ostringstream line;
            line << std::hex << " " << size << " " << fnv1a(file_bytes(path)) << " "
                 << (decoded_ok ? fnv1a(decoded.bytes) : 0) << std::dec;
            for (int id : message_ids()) line << " m" << id;
            current << name << line.str() << "\n";
            free_images();
            if (!std::getenv("TAVRIN_IDENTITY_WRITE")) {
              const auto it = golden.find(name);
              ASSERT_NE(it, golden.end()) << name << " has no golden hashes";
              EXPECT_EQ(line.str(), it->second) << name;
            }
          }
  }
  if (const char* out = std::getenv("TAVRIN_IDENTITY_WRITE")) std::ofstream(out) << current.str();
}

}  // namespace
