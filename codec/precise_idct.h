// The inverse transform of files from other encoders: full precision and rounded, as standard decoders compute
// it. This system's own files keep their fixed-point transform (idct8), which they were written against.
#pragma once

#include <cstdint>

// A block in natural order, dequantised, into level-shifted sample values rounded to the nearest integer.
void precise_idct8(const int16_t* coefficients, int* out);
