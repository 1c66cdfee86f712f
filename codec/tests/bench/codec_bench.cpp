// Speed of the codec's block primitives: the DCT pair per block, and Huffman and arithmetic coding of a typical
// stream of quantised blocks (mostly zero high frequencies), through the code buffer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "JPEG.h"
#include "arith.h"
#include "codebuf.h"
#include "coder.h"
#include "decode.h"
#include "hcode.h"
#include "hut.h"
#include "mode.h"
#include "quant.h"

namespace {

// Times the forward and inverse 8x8 transforms on one block, and four coder loops on a shared
// synthetic stream of 4096 blocks. The coders work through globals: Codep addresses the buffer,
// CodeBufPoint is the position in it and pred carries over between blocks, so each pass resets
// them first. The Huffman loops call load_tables after their Buffer is made. Both decoders encode
// the stream once outside the timed loop, then decode the same bytes on every iteration.
constexpr int kBlocks = 4096;

// Blocks of a photograph-like picture after the DCT and quantisation with a medium table.
std::vector<int16_t> typical_blocks() {
  // The fixed seed repeats the same blocks in every run, so figures from two builds can be
  // compared.
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0, 6);
  std::vector<int16_t> blocks(64 * kBlocks);
  uint8_t table[64];
  for (int i = 0; i < 64; ++i) table[i] = static_cast<uint8_t>(8 + i);
  for (int b = 0; b < kBlocks; ++b) {
    int16_t natural[64];
    // The base runs from -120 to 120 and the slope from -6 to 6. Block 1260 has base 120 and slope
    // 6, so its last column reaches 162 before noise; the clamp keeps it at 127.
    const double base = (b % 97) * 2.5 - 120, slope = (b % 13) - 6;
    for (int i = 0; i < 64; ++i) natural[i] = static_cast<int16_t>(std::clamp(base + slope * (i % 8) + noise(random), -128.0, 127.0));
    dct8(natural);
    int16_t* zz_block = &blocks[64 * b];
    // zig_zag[k] is the scan position of natural position k, so this scatters the coefficients
    // rather than gathering them.
    for (int k = 0; k < 64; ++k) zz_block[zig_zag[k]] = natural[k];
    Quant(zz_block, table);
  }
  return blocks;
}

void BM_dct8(benchmark::State& state) {
  int16_t block[64];
  for (int i = 0; i < 64; ++i) block[i] = static_cast<int16_t>((i * 37) % 256 - 128);
  for (auto _ : state) {
    int16_t work[64];
    // dct8 overwrites its input, so every iteration starts from a fresh copy; the copy is part of
    // the measured time.
    std::memcpy(work, block, sizeof work);
    dct8(work);
    benchmark::DoNotOptimize(work);
  }
}
BENCHMARK(BM_dct8);

void BM_idct8(benchmark::State& state) {
  int16_t block[64] = {400, -30, 12, 0, 5, 0, 0, 1, 20, -8, 3};
  for (auto _ : state) {
    int16_t work[64];
    std::memcpy(work, block, sizeof work);
    idct8(work);
    benchmark::DoNotOptimize(work);
  }
}
BENCHMARK(BM_idct8);

// The code buffer is big enough for the whole stream here, so the figures leave file writes out.
struct Buffer {
  std::vector<BYTE> bytes = std::vector<BYTE>(kCodeBufferSize * 8);
  Buffer() { Codep = pCode = bytes.data(); }
};

void load_tables() {
  // On the first call this constructor moves Codep and pCode from the caller's Buffer to the
  // static one, which has the same size and outlives the benchmark. Later calls leave the caller's
  // Buffer in place.
  static Buffer headers;
  JIfo.IMGTyp = kColourImage;
  JIfo.CmprMthd = kSequential;
  JIfo.CodMthd = kHuffmanCoding;
  write_jif_headers();
  Init_H_Coder(1);
  Init_decoder(1);
}

void encode_huffman(const std::vector<int16_t>& blocks) {
  CodeBufPoint = 0;
  reset_bit_writer();
  pred = {};
  for (int b = 0; b < kBlocks; b += 64) EncodeMDU(&blocks[64 * b], 64, 0, 0);
  ajust_byte();
}

void BM_HuffmanEncode(benchmark::State& state) {
  const std::vector<int16_t> blocks = typical_blocks();
  Buffer buffer;
  load_tables();
  for (auto _ : state) encode_huffman(blocks);
  state.SetItemsProcessed(state.iterations() * kBlocks);
  // Each pass starts again at 0, so CodeBufPoint is the length of one stream, not a sum over the
  // iterations.
  state.counters["bytes/block"] = double(CodeBufPoint) / kBlocks;
}
BENCHMARK(BM_HuffmanEncode);

void BM_HuffmanDecode(benchmark::State& state) {
  const std::vector<int16_t> blocks = typical_blocks();
  Buffer buffer;
  load_tables();
  encode_huffman(blocks);
  // An end-of-image marker follows the coded data, so a decoder that reads ahead meets it instead
  // of stale buffer bytes.
  Codep[CodeBufPoint] = 0xFF;
  Codep[CodeBufPoint + 1] = 0xD9;
  for (auto _ : state) {
    CodeBufPoint = 0;
    ByteCnt = 0;
    markersign = 'n';
    pred = {};
    for (int b = 0; b < kBlocks; ++b) decode_block(0);
    benchmark::DoNotOptimize(zz);
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_HuffmanDecode);

void encode_arithmetic(const std::vector<int16_t>& blocks) {
  CodeBufPoint = 0;
  pred = {};
  initenc();
  for (int b = 0; b < kBlocks; b += 64) A_EncodeMDU(&blocks[64 * b], 64, 0, 0);
  flush();
}

void BM_ArithmeticEncode(benchmark::State& state) {
  const std::vector<int16_t> blocks = typical_blocks();
  Buffer buffer;
  for (auto _ : state) encode_arithmetic(blocks);
  state.SetItemsProcessed(state.iterations() * kBlocks);
  state.counters["bytes/block"] = double(CodeBufPoint) / kBlocks;
}
BENCHMARK(BM_ArithmeticEncode);

void BM_ArithmeticDecode(benchmark::State& state) {
  const std::vector<int16_t> blocks = typical_blocks();
  Buffer buffer;
  encode_arithmetic(blocks);
  Codep[CodeBufPoint] = 0xFF;
  Codep[CodeBufPoint + 1] = 0xD9;
  for (auto _ : state) {
    CodeBufPoint = 0;
    pred = {};
    // The standard's decoder initialisation already takes in code bytes, so the position must be
    // rewound before this call.
    initdec();
    for (int b = 0; b < kBlocks; ++b) a_decode_block(0);
    benchmark::DoNotOptimize(zz);
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_ArithmeticDecode);

}  // namespace

BENCHMARK_MAIN();
