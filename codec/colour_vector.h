// The system's colour conversion of one row on integer vectors: the products of the forward tables computed
// from their rule, (k * clamp(i, 16, 235) + 32) >> 6, instead of looked up. Same values as the tables give.
#pragma once

#include <cstdint>

// Y of each of the w pixels (p0 p1 p2 bytes), and U and V of each pixel as if it were sampled (the caller picks
// the pixels it samples). y, u and v hold w rounded up to a multiple of 8; the bytes past w are left undefined.
// Needs vector_transforms_available().
void jif_forward_row_vector(const uint8_t* rgb, int w, uint8_t* y, uint8_t* u, uint8_t* v);
