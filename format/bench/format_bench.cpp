// Speed of every written file type on a 6000 × 4000 picture, encoded to and decoded from memory, so that the
// figures show the codecs and not the disk; and TIFF read from a file through its mapping or through pread alone.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_pictures.h"

namespace {

using namespace format;
using format_test::make_picture;

// Times the codecs writing and reading large pictures in memory, and the TIFF reader on files
// written by libtiff. picture_of and tiff_file make their pictures and files on first use and keep
// them for later benchmarks, and both are called before the timed loop so that the preparation is
// not measured. A benchmark function then repeats one whole encode or decode per iteration and
// reports megapixels per second.
constexpr uint32_t kWidth = 6000, kHeight = 4000;

struct Type {
  const Codec* codec;
  uint8_t compression;
  unsigned bits;
};

// The first call builds all three pictures, whichever depth is asked for, and they stay in memory
// until the program ends. A depth other than 24 or 8 gets the bilevel one.
MemoryPicture& picture_of(unsigned bits) {
  static MemoryPicture colour = make_picture(24, false, kWidth, kHeight);
  static MemoryPicture indexed = make_picture(8, false, kWidth, kHeight);
  static MemoryPicture bilevel = make_picture(1, false, kWidth, kHeight);
  return bits == 24 ? colour : bits == 8 ? indexed : bilevel;
}

void write_type(benchmark::State& state, Type t) {
  MemoryPicture& picture = picture_of(t.bits);
  for (auto _ : state) {
    MemoryOutput out;
    benchmark::DoNotOptimize(t.codec->write(out, picture, t.compression));
  }
  // The counter multiplies the 24 megapixels by the iterations and divides by the elapsed time:
  // half a second per iteration reads as 48 MP/s.
  state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void read_type(benchmark::State& state, Type t) {
  MemoryOutput out;
  t.codec->write(out, picture_of(t.bits), t.compression);
  for (auto _ : state) {
    MemoryInput in(out.bytes().data(), out.bytes().size());
    // A new picture for each iteration makes its allocation part of the measured time.
    MemoryPicture back;
    benchmark::DoNotOptimize(t.codec->read(in, back, Limits{}));
  }
  state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Registers a write and a read benchmark under one name. The last line has no semicolon, since the
// use of the macro supplies it.
#define FORMAT_BENCH(name, codec, compression, bits)                                         \
  BENCHMARK_CAPTURE(write_type, name, Type{&codec, compression, bits})->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(read_type, name, Type{&codec, compression, bits})->Unit(benchmark::kMillisecond)

FORMAT_BENCH(bmp_24, kBmpCodec, kCompressNone, 24);
FORMAT_BENCH(pcx_24, kPcxCodec, kCompressPackBits, 24);
FORMAT_BENCH(tga_24, kTgaCodec, kCompressNone, 24);
FORMAT_BENCH(tga_rle_24, kTgaCodec, kCompressRle, 24);
FORMAT_BENCH(tiff_24, kTiffCodec, kCompressNone, 24);
FORMAT_BENCH(tiff_lzw_24, kTiffCodec, kCompressLzw, 24);
FORMAT_BENCH(tiff_packbits_24, kTiffCodec, kCompressPackBits, 24);
FORMAT_BENCH(tiff_ccitt_1, kTiffCodec, kCompressCcitt, 1);
FORMAT_BENCH(gif_8, kGifCodec, kCompressLzw, 8);

// A file read only through pread: what libtiff gets when no mapping is offered.
class PreadOnly final : public InputStream {
 public:
  // Only borrows the file, which must outlive the wrapper.
  explicit PreadOnly(FileInput& file) : m_file(file) {}
  uint64_t size() const override { return m_file.size(); }
  size_t read_at(uint64_t offset, void* out, size_t n) override { return m_file.read_at(offset, out, n); }

 private:
  FileInput& m_file;
};

// The colour picture as an LZW TIFF written by libtiff: in one strip, or in 512 × 512 tiles.
struct TemporaryFiles {
  // Indexed by the tiled flag; an empty string means that the file has not been made yet.
  std::string paths[2];
  ~TemporaryFiles() {
    for (const std::string& path : paths)
      if (!path.empty()) unlink(path.c_str());
  }
};

const std::string& tiff_file(bool tiled) {
  static TemporaryFiles files;
  std::string& path = files.paths[tiled];
  if (!path.empty()) return path;
  std::string name = (std::filesystem::temp_directory_path() / "format_bench_XXXXXX").string();
  // mkstemp replaces the X's in name and creates the file. The descriptor is closed at once
  // because the writer below takes a path.
  close(mkstemp(name.data()));
  path = name;
  format_test::write_libtiff_rgb(path, format_test::rgb_of(picture_of(24)), COMPRESSION_LZW, tiled ? 512 : 0);
  return path;
}

enum class Access { kMapped, kPread };

void read_tiff_file(benchmark::State& state, bool tiled, Access access) {
  const std::string& path = tiff_file(tiled);
  for (auto _ : state) {
    // Opened inside the loop, so both access kinds pay for the opening in every iteration.
    FileInput file;
    file.open(path.c_str());
    PreadOnly pread_only(file);
    // The cast gives both branches the base type, so the reference binds to one of the two objects
    // without a copy.
    InputStream& in = access == Access::kMapped ? static_cast<InputStream&>(file) : pread_only;
    MemoryPicture back;
    benchmark::DoNotOptimize(kTiffCodec.read(in, back, Limits{}));
  }
  state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(read_tiff_file, lzw_one_strip_mapped, false, Access::kMapped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_tiff_file, lzw_one_strip_pread, false, Access::kPread)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_tiff_file, lzw_tiles_mapped, true, Access::kMapped)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read_tiff_file, lzw_tiles_pread, true, Access::kPread)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
