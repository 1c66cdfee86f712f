// Quantisation, dequantisation and the zig-zag order of 8 x 8 blocks.
// Rounding is part of the file format: halves go away from zero, quotients truncate toward zero.
#pragma once

#include <cstdint>

// zig_zag[8 * y + x] is the zig-zag position of natural element (y, x).
inline constexpr uint8_t zig_zag[64] = {
    0,  1,  5,  6,  14, 15, 27, 28,  //
    2,  4,  7,  13, 16, 26, 29, 42,  //
    3,  8,  12, 17, 25, 30, 41, 43,  //
    9,  11, 18, 24, 31, 40, 44, 53,  //
    10, 19, 23, 32, 39, 45, 52, 54,  //
    20, 22, 33, 38, 46, 51, 55, 60,  //
    21, 34, 37, 47, 50, 56, 59, 61,  //
    35, 36, 48, 49, 57, 58, 62, 63,
};

// Both take 64 coefficients and 64 table entries in zig-zag order and work in place.
void Quant(int16_t* coefficients, const uint8_t* table);
void Dequant(int16_t* coefficients, const uint8_t* table);

// A quantisation table prepared once for the many blocks it divides: the table as given, and for the vector
// form each entry's division as multiplications, in natural order (see quant.cpp).
struct QuantDivisors {
  uint8_t table[64];
  alignas(16) uint16_t half[64], multiplier[64], scale[64], keep[64];
};
void prepare_divisors(const uint8_t* table, QuantDivisors& divisors);

// Quant of a block in natural order on integer vectors: the same quotients without a division. Needs
// vector_transforms_available().
void quant_natural_vector(int16_t* block, const QuantDivisors& divisors);
