// Speed of every written file type on a 6000 × 4000 picture, encoded to and decoded from memory, so that the
// figures show the codecs and not the disk.
#include <benchmark/benchmark.h>

#include "test_pictures.h"

namespace {

using namespace format;
using format_test::make_picture;

constexpr uint32_t kWidth = 6000, kHeight = 4000;

struct Type {
  const Codec* codec;
  uint8_t compression;
  unsigned bits;
};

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
  state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void read_type(benchmark::State& state, Type t) {
  MemoryOutput out;
  t.codec->write(out, picture_of(t.bits), t.compression);
  for (auto _ : state) {
    MemoryInput in(out.bytes().data(), out.bytes().size());
    MemoryPicture back;
    benchmark::DoNotOptimize(t.codec->read(in, back, Limits{}));
  }
  state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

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

}  // namespace

BENCHMARK_MAIN();
