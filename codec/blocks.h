// One 8 x 8 block each way between samples and quantised coefficients, as every DCT process does it.
// Bit-exact: level shift, dct8, zig-zag, Quant; and back Dequant, natural order, idct8, +128 clamped to 0...255.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quant.h"

// Samples at `samples` (rows `stride` bytes apart) into 64 quantised coefficients in zig-zag order.
void forward_block(const uint8_t* samples, size_t stride, const QuantDivisors& divisors, int16_t* zigzag_out);
// The same coefficients in natural order, for the progressive process, which keeps them so.
void forward_block_natural(const uint8_t* samples, size_t stride, const QuantDivisors& divisors, int16_t* natural_out);
// Which inverse transform inverse_block runs: the fixed-point one of this system's files, or the precise one for
// files from other encoders (chosen by the header loop; every job starts with the fixed-point one).
enum class InverseTransform { FixedPoint, Precise };
extern InverseTransform inverse_transform;

// 64 quantised coefficients in zig-zag order (left unchanged) into samples.
void inverse_block(const int16_t* zigzag_in, const uint8_t* table, uint8_t* samples, size_t stride);
