// The forward colour conversion on SSE2 vectors, eight pixels at a time in 16-bit lanes. Every product
// k * clamp(i, 16, 235) + 32 stays below 2^16, so the unsigned low half of the product and a logical shift give
// the table entry exactly; the sums and shifts are the plain conversion's.
#include "colour_vector.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstring>

namespace {

inline __m128i entry(__m128i clamped, int16_t k) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(clamped, _mm_set1_epi16(k)), _mm_set1_epi16(32)), 6);
}

inline __m128i clamp(__m128i x, int lo, int hi) {
  return _mm_min_epi16(_mm_max_epi16(x, _mm_set1_epi16(static_cast<int16_t>(lo))), _mm_set1_epi16(static_cast<int16_t>(hi)));
}

// Byte k of each of eight pixels p0 p1 p2.
inline __m128i lane(const uint8_t* p, int k) {
  return _mm_setr_epi16(p[k], p[3 + k], p[6 + k], p[9 + k], p[12 + k], p[15 + k], p[18 + k], p[21 + k]);
}

inline void store8(uint8_t* p, __m128i x) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(x, x));
}

}  // namespace

void jif_forward_row_vector(const uint8_t* rgb, int w, uint8_t* y, uint8_t* u, uint8_t* v) {
  uint8_t tail[24] = {};
  for (int c = 0; c < w; c += 8) {
    const uint8_t* p = rgb + 3 * c;
    if (w - c < 8) p = static_cast<const uint8_t*>(std::memcpy(tail, p, 3 * static_cast<size_t>(w - c)));
    const __m128i p0 = clamp(lane(p, 0), 16, 235), p1 = clamp(lane(p, 1), 16, 235), p2 = clamp(lane(p, 2), 16, 235);
    const __m128i luma = _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(entry(p2, 77), entry(p1, 150)), entry(p0, 29)), 2);
    const __m128i blue = _mm_sub_epi16(_mm_sub_epi16(entry(p2, 131), entry(p0, 21)), entry(p1, 110));
    const __m128i red = _mm_sub_epi16(_mm_sub_epi16(entry(p0, 131), entry(p1, 87)), entry(p2, 44));
    const __m128i offset = _mm_set1_epi16(128);
    store8(y + c, clamp(luma, 16, 235));
    store8(u + c, clamp(_mm_add_epi16(_mm_srai_epi16(blue, 2), offset), 16, 240));
    store8(v + c, clamp(_mm_add_epi16(_mm_srai_epi16(red, 2), offset), 16, 240));
  }
}

#else

void jif_forward_row_vector(const uint8_t*, int, uint8_t*, uint8_t*, uint8_t*) {}

#endif
