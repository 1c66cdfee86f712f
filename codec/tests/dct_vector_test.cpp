// The vector form of the fixed-point transforms and of quantisation against the plain form: random blocks over the whole 16-bit
// range and over the sample range must give identical values, every wrap and table product included.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "dct_vector.h"
#include "mode.h"
#include "quant.h"

namespace {

class TransformForms : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vector_transforms_available()) GTEST_SKIP() << "no vector transforms on this processor";
  }
  void TearDown() override { transform_form = saved; }

  // The plain transform's values for a copy of the block.
  static void plain(void (*transform)(int16_t*), const int16_t* block, int16_t* out) {
    std::memcpy(out, block, 64 * sizeof *out);
    transform_form = TransformForm::Plain;
    transform(out);
  }

  const TransformForm saved = transform_form;
};

// Density and range vary so that sparse rows, small values, 16-bit wrap and every table entry occur.
void random_block(std::mt19937& rng, int16_t* block) {
  const unsigned density = 1 + rng() % 8;
  const int range = 1 << (rng() % 16);
  for (int i = 0; i < 64; ++i)
    block[i] = rng() % 8 < density ? static_cast<int16_t>(static_cast<int>(rng() % (2 * range)) - range) : 0;
}

TEST_F(TransformForms, ForwardTransformsAgreeOnRandomBlocks) {
  std::mt19937 rng(2024);
  for (int i = 0; i < 200000; ++i) {
    int16_t block[64], expected[64];
    random_block(rng, block);
    if (i % 2) for (int16_t& v : block) v = static_cast<int16_t>(static_cast<int>(rng() % 256) - 128);
    plain(dct8, block, expected);
    dct8_vector(block);
    ASSERT_EQ(0, std::memcmp(block, expected, sizeof block)) << "block " << i;
  }
}

TEST_F(TransformForms, InverseTransformsAgreeOnRandomBlocks) {
  std::mt19937 rng(4202);
  for (int i = 0; i < 200000; ++i) {
    int16_t block[64], expected[64];
    random_block(rng, block);
    plain(idct8, block, expected);
    idct8_vector(block);
    ASSERT_EQ(0, std::memcmp(block, expected, sizeof block)) << "block " << i;
  }
}

// One coefficient at a time through every 16-bit value reaches each constant's product of every input.
TEST_F(TransformForms, InverseTransformsAgreeOnEverySingleCoefficientValue) {
  for (int position = 0; position < 8; ++position)
    for (int v = -32768; v < 32768; ++v) {
      int16_t block[64] = {}, expected[64];
      block[position] = static_cast<int16_t>(v);
      plain(idct8, block, expected);
      idct8_vector(block);
      ASSERT_EQ(0, std::memcmp(block, expected, sizeof block)) << "value " << v << " at " << position;
    }
}

// Every 16-bit coefficient against every table entry 0...255 (0 divides by 1): the multiply-high quotients are
// the plain division's.
TEST_F(TransformForms, NaturalQuantisationAgreesForEveryValueAndEntry) {
  for (int q = 0; q < 256; ++q) {
    uint8_t table[64];
    std::memset(table, q, sizeof table);
    QuantDivisors divisors;
    prepare_divisors(table, divisors);
    for (int first = -32768; first < 32768; first += 64) {
      int16_t block[64], expected[64];
      for (int i = 0; i < 64; ++i) block[i] = expected[i] = static_cast<int16_t>(first + i);
      Quant(expected, table);
      quant_natural_vector(block, divisors);
      ASSERT_EQ(0, std::memcmp(block, expected, sizeof block)) << "entry " << q << " from " << first;
    }
  }
}

// Tables of differing entries: natural order with the permuted table gives Quant's block in zig-zag order; and
// dequantisation both ways.
TEST_F(TransformForms, QuantisationAgreesOnRandomBlocksAndTables) {
  std::mt19937 rng(77);
  for (int i = 0; i < 100000; ++i) {
    int16_t natural[64], block[64], expected[64];
    uint8_t table[64];
    random_block(rng, natural);
    for (uint8_t& q : table) q = static_cast<uint8_t>(i % 3 ? rng() % 256 : rng() % 4);
    QuantDivisors divisors;
    prepare_divisors(table, divisors);
    for (int k = 0; k < 64; ++k) expected[zig_zag[k]] = natural[k];
    Quant(expected, table);
    quant_natural_vector(natural, divisors);
    for (int k = 0; k < 64; ++k) block[zig_zag[k]] = natural[k];
    ASSERT_EQ(0, std::memcmp(block, expected, sizeof block)) << "block " << i;

    transform_form = TransformForm::Plain;
    Dequant(expected, table);
    transform_form = TransformForm::Vector;
    Dequant(block, table);
    ASSERT_EQ(0, std::memcmp(block, expected, sizeof block)) << "block " << i;
  }
}

}  // namespace
