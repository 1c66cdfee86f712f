// Quantisation and the zig-zag table. Must be bit-exact: rounding half away from zero, truncating division,
// 16-bit products on the way back.
#include "quant.h"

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

void Quant(int16_t* coefficients, const uint8_t* table) {
  for (int i = 0; i < 64; ++i) {
    const int v = coefficients[i];
    // A table entry of 0 is refused where tables are chosen; here it must at least not divide by zero.
    const int q = table[i] ? table[i] : 1;
    if (v > 0)
      coefficients[i] = static_cast<int16_t>((v + q / 2) / q);
    else if (v < 0)
      coefficients[i] = static_cast<int16_t>((v - q / 2) / q);
  }
}

void Dequant(int16_t* coefficients, const uint8_t* table) {
  for (int i = 0; i < 64; ++i) coefficients[i] = static_cast<int16_t>(coefficients[i] * table[i]);
}
