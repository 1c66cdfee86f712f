// Damaged and hostile files: every one is refused with a failure, never a crash, and a size claimed beyond what
// the data can hold is refused before any rows are taken.
#include <gtest/gtest.h>

#include <dirent.h>

#include "test_pictures.h"

namespace format_test {
namespace {

using namespace format;

// Counts how often a reader asked for the picture's memory.
class CountingSink final : public PixelSink {
 public:
  Status begin(const PictureInfo& info) override {
    ++begun;
    return picture.begin(info);
  }
  uint8_t* writable_row(uint32_t y) override { return picture.writable_row(y); }
  Status progress(uint32_t) override { return Status::kOk; }
  int begun = 0;
  MemoryPicture picture;
};

Status read_with(const Codec& codec, const std::vector<uint8_t>& bytes, int* begun = nullptr) {
  MemoryInput in(bytes.data(), bytes.size());
  CountingSink sink;
  const Status s = codec.read(in, sink, Limits{});
  if (begun) *begun = sink.begun;
  return s;
}

// A cut that only loses what follows the pixels (a TIFF directory's last values) may still read; then it must
// read right.
TEST(Malformed, EveryTruncationOfEveryWrittenFileFailsCleanlyOrReadsRight) {
  const struct {
    const Codec* codec;
    uint8_t compression;
    unsigned bits;
  } cases[] = {{&kBmpCodec, kCompressNone, 8},  {&kBmpCodec, kCompressNone, 24}, {&kPcxCodec, kCompressPackBits, 8},
               {&kPcxCodec, kCompressPackBits, 4}, {&kTgaCodec, kCompressRle, 24}, {&kTgaCodec, kCompressNone, 8},
               {&kTiffCodec, kCompressLzw, 24}, {&kTiffCodec, kCompressCcitt, 1}, {&kGifCodec, kCompressLzw, 8}};
  for (const auto& c : cases) {
    MemoryPicture picture = make_picture(c.bits, false, 19, 9);
    const std::vector<uint8_t> whole = encode(*c.codec, picture, c.compression);
    for (size_t size = 0; size < whole.size(); size += 1 + size / 16) {
      SCOPED_TRACE(std::string(c.codec->name) + " cut at " + std::to_string(size));
      const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(size));
      // An 8-bit PC Paintbrush file cut inside its trailing palette is read with gray levels instead.
      if (c.codec == &kPcxCodec && size + 769 > whole.size() && c.bits == 8) continue;
      const Decoded d = decode(cut);
      if (d.status == Status::kOk) {
        EXPECT_EQ(first_difference(rgb_of(picture), rgb_of(d.picture)), "");
      }
    }
  }
}

TEST(Malformed, HugeSizesAreRefusedBeforeMemoryIsTaken) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"bmp 60000x60000 with no data", bmp_header(60000, 60000, 24, 0)},
      {"bmp past 16-bit sizes", bmp_header(70000, 2, 24, 0)},
      {"bmp rle claiming a giant picture", [] {
         auto b = bmp_header(40000, 40000, 8, 1);
         b.insert(b.end(), {0, 1});
         return b;
       }()},
      // TARGA: 18-byte header of a 65535 × 65535 true-colour picture followed by 4 bytes.
      {"tga 65535x65535", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 24, 0, 1, 2, 3, 4}},
      // PC Paintbrush: a 128-byte header of 65535 × 65535 at 8 bits, run-length, with one data byte.
      {"pcx 65535x65535", [] {
         std::vector<uint8_t> b(129, 0);
         b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8;
         b[8] = b[9] = b[10] = b[11] = 0xFF;  // xmax, ymax
         b[65] = 1;                            // planes
         b[66] = b[67] = 0xFF;                 // bytes per line
         return b;
       }()},
      // GIF: a 10000 × 10000 frame with a 2-colour table and a few bytes of data.
      {"gif 10000x10000", {'G', 'I', 'F', '8', '9', 'a', 0x10, 0x27, 0x10, 0x27, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                           ',', 0, 0, 0, 0, 0x10, 0x27, 0x10, 0x27, 0, 2, 2, 0x4C, 0x01, 0, ';'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Codec* codec = codec_for_content(c.bytes.data(), std::min(c.bytes.size(), kHeadBytes));
    ASSERT_NE(codec, nullptr);
    int begun = 0;
    EXPECT_NE(read_with(*codec, c.bytes, &begun), Status::kOk);
    EXPECT_EQ(begun, 0);
  }
}

TEST(Malformed, RunLengthDataThatJumpsOutsideThePictureIsClipped) {
  // An 8-bit run-length bitmap of 4 × 2 whose runs and deltas reach far past its right and top edges.
  std::vector<uint8_t> b = bmp_header(4, 2, 8, 1);
  b.resize(54 + 1024, 0);  // 256 palette entries
  b[10] = uint8_t((54 + 1024) & 0xFF);
  b[11] = uint8_t((54 + 1024) >> 8);
  b.insert(b.end(), {200, 7,      // a run of 200 pixels on a row of 4
                     0, 2, 250, 9,  // delta 250 right, 9 up: past the last row
                     3, 5, 0, 0, 0, 1});
  const Decoded d = decode(b);
  ASSERT_EQ(d.status, Status::kOk);
  EXPECT_EQ(d.picture.row(1)[3], 7);  // bottom file row is picture row 1
  EXPECT_EQ(d.picture.row(0)[0], 0);
}

TEST(Malformed, CrashersFoundByFuzzingStayFixed) {
  const std::string dir = FORMAT_FIXTURES;
  DIR* folder = opendir(dir.c_str());
  ASSERT_NE(folder, nullptr) << dir;
  int seen = 0;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name[0] == '.') continue;
    SCOPED_TRACE(name);
    ++seen;
    const Decoded d = decode(read_file(dir + "/" + name), Limits{4096, 1 << 22});
    EXPECT_NE(d.status, Status::kOk);
  }
  closedir(folder);
  EXPECT_GT(seen, 0);
  RecordProperty("fixtures", seen);
}

}  // namespace
}  // namespace format_test
