// Quantisation and the zig-zag table. Must be bit-exact: rounding half away from zero, truncating division,
// 16-bit products on the way back.
#include "quant.h"

#include <array>

const uint8_t zig_zag[64] = {
    0,  1,  5,  6,  14, 15, 27, 28,  //
    2,  4,  7,  13, 16, 26, 29, 42,  //
    3,  8,  12, 17, 25, 30, 41, 43,  //
    9,  11, 18, 24, 31, 40, 44, 53,  //
    10, 19, 23, 32, 39, 45, 52, 54,  //
    20, 22, 33, 38, 46, 51, 55, 60,  //
    21, 34, 37, 47, 50, 56, 59, 61,  //
    35, 36, 48, 49, 57, 58, 62, 63,
};

namespace {

// floor(n / q) == (n * kReciprocal[q]) >> 24 for every n below 2^16 (|v| + q / 2 always is): the error of the
// rounded-up reciprocal stays under n / 2^24 < 1 / q. Entry 0 divides by 1, as a zero table entry must.
const std::array<uint32_t, 256> kReciprocal = [] {
  std::array<uint32_t, 256> r{};
  r[0] = 1u << 24;
  for (uint32_t q = 1; q < 256; ++q) r[q] = (1u << 24) / q + 1;
  return r;
}();

}  // namespace

void Quant(int16_t* coefficients, const uint8_t* table) {
  for (int i = 0; i < 64; ++i) {
    const int v = coefficients[i];
    const uint32_t n = static_cast<uint32_t>(v < 0 ? -v : v) + table[i] / 2u;
    const int quotient = static_cast<int>((uint64_t{n} * kReciprocal[table[i]]) >> 24);
    coefficients[i] = static_cast<int16_t>(v < 0 ? -quotient : quotient);
  }
}

void Dequant(int16_t* coefficients, const uint8_t* table) {
  for (int i = 0; i < 64; ++i) coefficients[i] = static_cast<int16_t>(coefficients[i] * table[i]);
}
