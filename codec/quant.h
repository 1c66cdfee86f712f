// Quantisation, dequantisation and the zig-zag order of 8 x 8 blocks.
// Rounding is part of the file format: halves go away from zero, quotients truncate toward zero.
#pragma once

#include <cstdint>

// zig_zag[8 * y + x] is the zig-zag position of natural element (y, x).
extern const uint8_t zig_zag[64];

// Both take 64 coefficients and 64 table entries in zig-zag order and work in place.
void Quant(int16_t* coefficients, const uint8_t* table);
void Dequant(int16_t* coefficients, const uint8_t* table);
