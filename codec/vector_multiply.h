// 16-bit vector multiplication by a constant kept as one multiply instruction.
#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstdint>

// GCC rewrites a vector multiplication by a known constant into several shifts, adds and copies, which costs
// more than the one pmullw it replaces; hiding the constant from it keeps the multiply.
inline __m128i mullo_by(__m128i x, int16_t k) {
  __m128i factor = _mm_set1_epi16(k);
  asm("" : "+x"(factor));
  return _mm_mullo_epi16(x, factor);
}

#endif
