// The fixed-point DCT pair computed on eight columns at once with 16-bit integer vector operations. Every value
// equals the plain transform's: the same 16-bit wrapping sums, and each table product c * x computed exactly from
// the table's definition (see dct_vector.cpp).
#pragma once

#include <cstdint>

// Whether this processor runs the vector transforms (checked once).
bool vector_transforms_available();
// Same contracts as dct8 and idct8; callable only when vector_transforms_available().
void dct8_vector(int16_t* block);
void idct8_vector(int16_t* block);
