// The 8 x 8 forward and inverse DCT of the codec in 16-bit fixed point, with their multiplication tables.
// Everything here must be bit-exact to the fixed-point rules: a file's coefficients depend on every rounding.
#pragma once

#include <cstdint>

// Product tables of one cosine constant c: high table by signed high byte h + 128 holds trunc(c * 256 * h),
// low table by low byte l holds trunc(c * l); c * x is then hi[(x >> 8) + 128] + lo[x & 255], wrapping at 16 bits.
extern int16_t C1H[256], C2H[256], C3H[256], C4H[256], S1H[256], S2H[256], S3H[256];
extern int16_t C1L[256], C2L[256], C3L[256], C4L[256], S1L[256], S2L[256], S3L[256];

// Which form computes dct8 and idct8: the plain one, or integer vectors where the processor has them (the
// default). Both give the same values; the tests compare them.
enum class TransformForm { Plain, Vector };
extern TransformForm transform_form;

// Forward transform in place: level-shifted samples in natural order in, coefficients F[v][u] out.
void dct8(int16_t* block);
// Inverse transform in place: dequantised coefficients in natural order in, level-shifted samples out.
void idct8(int16_t* block);
// The value idct8 gives every sample of a block whose only non-zero coefficient is block[0] = dc.
int16_t idct8_dc(int16_t dc);
