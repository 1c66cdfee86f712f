// The system's colour conversion of one row on integer vectors: the entries of the conversion tables computed
// from their rules instead of looked up. Same values as the tables give.
#pragma once

#include <cstdint>

// Y of each of the w pixels (p0 p1 p2 bytes), and U and V of each pixel as if it were sampled (the caller picks
// the pixels it samples): w bytes into each of y, u and v, or only into y when u and v are null. Needs
// vector_transforms_available().
void jif_forward_row_vector(const uint8_t* rgb, int w, uint8_t* y, uint8_t* u, uint8_t* v);

// out[k] = pixels[2 * k + first] (first 0 or 1) for the first k of a row of w pixels; returns how many it did (a
// multiple of 16, the caller picks the rest). Needs vector_transforms_available().
int jif_pick_pairs_vector(const uint8_t* pixels, int w, int first, uint8_t* out);

// R G B (as o[2] o[1] o[0]) of the first pixels of a row from Y and each pixel's U and V; returns how many it
// did (a multiple of 8 below w, the caller converts the rest). Needs vector_transforms_available().
int jif_inverse_row_vector(const uint8_t* y, const uint8_t* u, const uint8_t* v, int w, uint8_t* o);

// As jif_inverse_row_vector for a row whose pixel c takes chroma sample c / 2 of u and v; a multiple of 16 below w.
int jif_inverse_pairs_vector(const uint8_t* y, const uint8_t* u, const uint8_t* v, int w, uint8_t* o);

// out[c] = samples[c / 2] for the first pixels of a row of w; returns how many it did (a multiple of 16, the
// caller spreads the rest).
int spread_pairs_vector(const uint8_t* samples, int w, uint8_t* out);
