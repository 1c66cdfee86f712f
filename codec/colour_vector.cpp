// The colour conversion on SSE2 vectors, eight pixels at a time in 16-bit lanes; the sums, shifts and clamps are
// the plain conversion's. Forward: every product k * clamp(i, 16, 235) + 32 stays below 2^16, so the unsigned low
// half of the product and a logical shift give the table entry exactly. Inverse: an entry
// trunc((f * (clamp(i, 16, high) - 128) + 500) / 1000) is, for a = |x| with x = clamp(i, 16, high) - 128,
// (A * a + B) >> k with the sign of x, where B depends on that sign; the multipliers below reproduce every
// entry of the tables (the identity tests check the pictures both ways).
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

namespace {

struct InverseEntry {
  int16_t high;               // the clamp of i
  int16_t a;                  // A
  int16_t b_positive, b_negative;
  int k;
};

constexpr InverseEntry kUR{235, 1403, 120, -136, 8}, kUG{240, 2859, 508, -516, 10}, kVG{240, 43, 16, -16, 5},
    kVB{240, 3543, 250, -262, 9};

inline __m128i inverse_entry(__m128i i, const InverseEntry& e) {
  const __m128i x = _mm_sub_epi16(clamp(i, 16, e.high), _mm_set1_epi16(128));
  const __m128i sign = _mm_srai_epi16(x, 15);
  const __m128i a = _mm_sub_epi16(_mm_xor_si128(x, sign), sign);
  const __m128i bp = _mm_set1_epi16(e.b_positive);
  const __m128i b = _mm_xor_si128(bp, _mm_and_si128(_mm_xor_si128(bp, _mm_set1_epi16(e.b_negative)), sign));
  const __m128i factors = _mm_set1_epi32(static_cast<int>(0x10000u | static_cast<uint16_t>(e.a)));
  const __m128i count = _mm_cvtsi32_si128(e.k);
  const __m128i low = _mm_sra_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), factors), count);
  const __m128i high = _mm_sra_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), factors), count);
  const __m128i magnitude = _mm_packs_epi32(low, high);
  return _mm_sub_epi16(_mm_xor_si128(magnitude, sign), sign);
}

inline __m128i load8(const uint8_t* p) {
  return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}

// Two pixels of four bytes (blue, green, red, 0) as six, stored with eight: the two bytes past them are zeros
// that the next store overwrites.
inline void store_pixel_pair(uint8_t* o, uint64_t pair) {
  pair = (pair & 0xFFFFFFu) | ((pair >> 8) & 0xFFFFFF000000u);
  std::memcpy(o, &pair, sizeof pair);
}

}  // namespace

// Eight pixels at a time while more follow, since the last store of a group runs two bytes into the next.
int jif_inverse_row_vector(const uint8_t* y, const uint8_t* u, const uint8_t* v, int w, uint8_t* o) {
  int c = 0;
  for (; c + 8 < w; c += 8, o += 24) {
    const __m128i y4 = _mm_slli_epi16(load8(y + c), 2), uc = load8(u + c), vc = load8(v + c);
    const __m128i r = _mm_srai_epi16(_mm_add_epi16(y4, inverse_entry(uc, kUR)), 2);
    const __m128i g = _mm_srai_epi16(_mm_sub_epi16(_mm_sub_epi16(y4, inverse_entry(vc, kVG)), inverse_entry(uc, kUG)), 2);
    const __m128i b = _mm_srai_epi16(_mm_add_epi16(y4, inverse_entry(vc, kVB)), 2);
    const __m128i blue_green = _mm_or_si128(clamp(b, 16, 235), _mm_slli_epi16(clamp(g, 16, 235), 8));
    const __m128i red = clamp(r, 16, 235);
    const __m128i low = _mm_unpacklo_epi16(blue_green, red), high = _mm_unpackhi_epi16(blue_green, red);
    store_pixel_pair(o, static_cast<uint64_t>(_mm_cvtsi128_si64(low)));
    store_pixel_pair(o + 6, static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(low, low))));
    store_pixel_pair(o + 12, static_cast<uint64_t>(_mm_cvtsi128_si64(high)));
    store_pixel_pair(o + 18, static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(high, high))));
  }
  return c;
}

int spread_pairs_vector(const uint8_t* samples, int w, uint8_t* out) {
  int c = 0;
  for (; c + 16 <= w; c += 16) {
    const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples + c / 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), _mm_unpacklo_epi8(x, x));
  }
  return c;
}

#else

int jif_inverse_row_vector(const uint8_t*, const uint8_t*, const uint8_t*, int, uint8_t*) { return 0; }
int spread_pairs_vector(const uint8_t*, int, uint8_t*) { return 0; }
void jif_forward_row_vector(const uint8_t*, int, uint8_t*, uint8_t*, uint8_t*) {}

#endif
