// Identity of output: a small corpus of pictures (odd sizes, grey and colour) compressed at several levels and
// samplings by every process and coder, each file and each decoded picture reduced to a hash and compared with
// the hashes the codec produced before any of its speed work (identity_hashes.txt). Any change to how the codec
// computes that alters one file byte, one decoded sample or one message shows up here.
// Both forms of the block and colour arithmetic (plain and vector) must match them, and so must 1, 2 and 4
// threads.
// Setting TAVRIN_IDENTITY_WRITE=FILE writes the current hashes to FILE instead of comparing.
// Damaged files, too, decode alike on any number of threads, and a job stopped by Esc at any status step ends
// alike: the same picture or file or none, the same messages and the same status steps.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dct_vector.h"
#include "job_fixture.h"
#include "job_status.h"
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

// ---- Damaged files and Esc on several threads -----------------------------------------------------

// Everything a job shows: whether it worked, the picture or file it made, the messages and every status step.
struct Outcome {
  bool ok;
  uint64_t made;
  std::vector<int> messages;
  std::vector<std::array<LPARAM, 3>> steps;
  bool operator==(const Outcome&) const = default;
};

std::vector<std::array<LPARAM, 3>>* recorded_steps = nullptr;
size_t escape_at_step = 0;  // Esc arrives with this status step; 0 for never
void record_step(UINT message, WPARAM wParam, LPARAM lParam) {
  recorded_steps->push_back({static_cast<LPARAM>(message), static_cast<LPARAM>(wParam), lParam});
  if (recorded_steps->size() == escape_at_step) request_job_abort();
}

class ThreadedJobs : public JobTest {
 protected:
  void TearDown() override {
    set_status_observer(nullptr);
    set_codec_threads(0);
    escape_at_step = 0;
    JobTest::TearDown();
  }

  // Runs job() (true when it worked) on `threads` threads; made() tells what it made.
  template <class Job, class Made>
  Outcome run_with(int threads, Job job, Made made) {
    set_codec_threads(threads);
    recorded_messages().clear();
    Outcome o{};
    recorded_steps = &o.steps;
    set_status_observer(record_step);
    o.ok = job();
    set_status_observer(nullptr);
    o.made = o.ok ? made() : 0;
    o.messages = message_ids();
    free_images();
    return o;
  }

  Outcome decode_with(const std::vector<uint8_t>& bytes, int threads) {
    const std::string path = temp_path("damaged.jif");
    write_file(path, bytes);
    Picture picture;
    return run_with(threads, [&] { return decompress(path, &picture) > 0; }, [&] { return fnv1a(picture.bytes); });
  }

  Outcome compress_with(const Picture& picture, const JobOptions& options, int threads) {
    const std::string path = temp_path("threads.jif");
    return run_with(threads, [&] { return compress(picture, options, path) > 0; },
                    [&] { return fnv1a(file_bytes(path)); });
  }

  void expect_alike(const std::vector<uint8_t>& bytes, const std::string& what) {
    const Outcome one = decode_with(bytes, 1);
    for (int threads : {2, 3}) EXPECT_TRUE(decode_with(bytes, threads) == one) << what << ", " << threads << " threads";
  }
};

// The file with an empty-bodied comment of `length` bytes after its start marker, which moves everything behind
// it against the code buffer's windows.
std::vector<uint8_t> with_comment(const std::vector<uint8_t>& file, size_t length) {
  std::vector<uint8_t> moved(file.size() + 4 + length, 0);
  const uint8_t comment[] = {0xFF, 0xFE, static_cast<uint8_t>((length + 2) >> 8), static_cast<uint8_t>(length + 2)};
  std::copy(file.begin(), file.begin() + 2, moved.begin());
  std::copy(comment, comment + 4, moved.begin() + 2);
  std::copy(file.begin() + 2, file.end(), moved.begin() + 6 + static_cast<long>(length));
  return moved;
}

// Where the scan's coded data begins: behind the start-of-scan segment.
size_t scan_data_start(const std::vector<uint8_t>& file) {
  for (size_t i = 2; i + 4 < file.size();) {
    const size_t length = static_cast<size_t>(file[i + 2]) << 8 | file[i + 3];
    if (file[i + 1] == 0xDA) return i + 2 + length;
    i += 2 + length;
  }
  return file.size();
}

TEST_F(ThreadedJobs, CompressionsStoppedByEscAtAnyStepEndAlike) {
  for (const int8_t process : {kSequential, kLossless})
    for (const bool colour : {true, false}) {
      const Picture picture = corpus_picture(360, 192, colour, 3);
      const JobOptions options{process, 0, colour ? 1 : 0, colour ? 1 : 0, 20};
      const size_t steps = compress_with(picture, options, 1).steps.size();
      for (escape_at_step = 1; escape_at_step <= steps; escape_at_step += 1 + steps / 12) {
        const Outcome one = compress_with(picture, options, 1);
        for (int threads : {2, 3})
          EXPECT_TRUE(compress_with(picture, options, threads) == one)
              << (process == kLossless ? "lossless " : "") << (colour ? "colour" : "grey") << " with Esc at step "
              << escape_at_step << ", " << threads << " threads";
      }
      escape_at_step = 0;
    }
}

TEST_F(ThreadedJobs, DamagedFilesDecodeAlikeOnAnyNumberOfThreads) {
  struct Case {
    int8_t process;
    int coder;
    bool colour;
    int hor, ver, level;
  };
  // Level 1 on a noisy picture: several windows of data, with stuffed bytes and markers near their ends.
  for (const Case& c : {Case{kSequential, 0, true, 1, 1, 1}, Case{kSequential, 0, false, 0, 0, 1},
                        Case{kSequential, 0, true, 0, 0, 50}, Case{kSequential, 1, true, 1, 1, 1},
                        Case{kSequential, 1, false, 0, 0, 1}, Case{kLossless, 0, true, 0, 0, 50},
                        Case{kLossless, 0, false, 0, 0, 50}, Case{kProgressive, 0, true, 1, 1, 1},
                        Case{kProgressive, 0, false, 0, 0, 1}, Case{kProgressive, 1, true, 1, 1, 1}}) {
    const Picture picture = corpus_picture(c.colour ? 360 : 400, 192, c.colour, 5);
    const std::string path = temp_path("valid.jif");
    set_codec_threads(1);
    ASSERT_GT(compress(picture, {c.process, c.coder, c.hor, c.ver, c.level}, path), 0u);
    free_images();
    const std::vector<uint8_t> valid = file_bytes(path);
    const size_t data = scan_data_start(valid);
    ASSERT_LT(data, valid.size());
    char name[64];
    std::snprintf(name, sizeof name, "%s%s%s %dx%d level %d",
                  c.process == kLossless ? "lossless " : c.process == kProgressive ? "progressive " : "",
                  c.coder ? "arithmetic " : "", c.colour ? "colour" : "grey", c.hor + 1, c.ver + 1, c.level);
    expect_alike(valid, std::string(name) + " as written");
    const size_t steps = decode_with(valid, 1).steps.size();
    for (escape_at_step = 1; escape_at_step < steps; escape_at_step += 1 + steps / 8)
      expect_alike(valid, std::string(name) + " with Esc at step " + std::to_string(escape_at_step));
    escape_at_step = 0;

    // 0xFF bytes of the data (restart markers, stuffed bytes, the end) moved to the last two bytes of a window and
    // just behind one, as they are and turned into a restart, the end of the picture or a table.
    std::vector<size_t> ffs;
    for (size_t i = data; i + 1 < valid.size(); ++i)
      if (valid[i] == 0xFF) ffs.push_back(i);
    for (size_t k = 0; k < ffs.size(); k += std::max<size_t>(1, ffs.size() / 6)) {
      const size_t at = k + ffs.size() / 6 < ffs.size() ? ffs[k] : ffs.back();  // the end of the picture, too
      const size_t window = kCodeWindow;
      for (size_t position : {window - 2, window - 1, window}) {
        // Everything behind the comment moves by its 4 + length bytes.
        size_t shift = (window + position - at % window) % window;
        if (shift < 4) shift += window;
        std::vector<uint8_t> moved = with_comment(valid, shift - 4);
        const size_t ff = at + shift;
        for (uint8_t code : {moved[ff + 1], uint8_t{0xD5}, uint8_t{0xD9}, uint8_t{0xC4}}) {
          moved[ff + 1] = code;
          expect_alike(moved, std::string(name) + " with the 0xFF at " + std::to_string(ff) + " followed by " +
                                  std::to_string(code));
        }
      }
    }

    // Damage anywhere in the data: bytes changed, 0xFF put in, two bytes taken out, or the file cut short.
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> where(data, valid.size() - 1);
    for (int round = 0; round < 40; ++round) {
      std::vector<uint8_t> damaged = valid;
      const size_t at = where(random);
      switch (round % 4) {
        case 0:
          for (int n = 0; n < 3; ++n) damaged[where(random)] = static_cast<uint8_t>(random());
          break;
        case 1:
          damaged[at] = 0xFF;
          break;
        case 2:
          damaged.erase(damaged.begin() + static_cast<long>(at),
                        damaged.begin() + static_cast<long>(std::min(at + 2, damaged.size())));
          break;
        default:
          damaged.resize(at);
          break;
      }
      expect_alike(damaged, std::string(name) + " damaged in round " + std::to_string(round));
    }
    // A byte changed and the file cut short soon after: the picture is shown with the rows decoded after the
    // damage, which may have ended short of their markers.
    for (int round = 0; round < 20; ++round) {
      std::vector<uint8_t> damaged = valid;
      const size_t at = where(random);
      damaged[at] = static_cast<uint8_t>(damaged[at] ^ (1 + random() % 255));
      damaged.resize(std::min(damaged.size(), at + 1 + random() % 4000));
      expect_alike(damaged, std::string(name) + " changed and cut short in round " + std::to_string(round));
    }
  }
}

}  // namespace
