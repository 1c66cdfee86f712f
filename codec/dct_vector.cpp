// The fixed-point DCT pair on SSE2 vectors, eight lanes of 16 bits. A table product is hi[(x >> 8) + 128] +
// lo[x & 255] wrapping at 16 bits, where hi[h + 128] = trunc(c * 256 * h) and lo[l] = floor(c * l) for the
// six-decimal constant c. Without lookups: lo[l] = (l * L) >> 16. For the signed high byte h, c * 256 * h is a
// whole number only for h = 0 (no constant's millionths hold more than one factor 5, and |h| <= 128), so the
// truncation is floor(c * 256 * h) + 1 where h < 0, and floor(c * 256 * h) = h * W + ((h * F) >> 16) with the
// signed multiply-high (F as a signed 16-bit value, W absorbing the 2^16 this takes off F). The multipliers W,
// F, L below reproduce every entry of the tables; the transform tests compare both forms over all inputs.
#include "dct_vector.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include "vector_multiply.h"

namespace {

struct Multiplier {
  int16_t whole;     // W
  int16_t fraction;  // F
  uint16_t low;      // L
};

constexpr Multiplier kC1{251, 5297, 64276}, kC2{237, -31897, 60547}, kC3{213, -9436, 54491},
    kC4{181, 1262, 46340}, kS1{50, -3743, 12782}, kS2{98, -2183, 25079}, kS3{142, 14800, 36409};

inline __m128i mul(const Multiplier& k, __m128i x) {
  const __m128i high = _mm_srai_epi16(x, 8);
  const __m128i floor_high = _mm_add_epi16(mullo_by(high, k.whole), _mm_mulhi_epi16(high, _mm_set1_epi16(k.fraction)));
  const __m128i hi = _mm_sub_epi16(floor_high, _mm_srai_epi16(x, 15));
  const __m128i lo = _mm_mulhi_epu16(_mm_and_si128(x, _mm_set1_epi16(0xFF)),
                                     _mm_set1_epi16(static_cast<int16_t>(k.low)));
  return _mm_add_epi16(hi, lo);
}

inline __m128i add(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
inline __m128i sub(__m128i a, __m128i b) { return _mm_sub_epi16(a, b); }

// r[i] lane j becomes r[j] lane i.
inline void transpose(__m128i* r) {
  const __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
  const __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
  const __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
  const __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
  const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
  const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
  const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
  const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
  r[0] = _mm_unpacklo_epi64(b0, b4);
  r[1] = _mm_unpackhi_epi64(b0, b4);
  r[2] = _mm_unpacklo_epi64(b1, b5);
  r[3] = _mm_unpackhi_epi64(b1, b5);
  r[4] = _mm_unpacklo_epi64(b2, b6);
  r[5] = _mm_unpackhi_epi64(b2, b6);
  r[6] = _mm_unpacklo_epi64(b3, b7);
  r[7] = _mm_unpackhi_epi64(b3, b7);
}

// The plain forward pass (mode.cpp) on eight lanes: x[i] holds element i of eight rows or columns.
template <bool kRowPass>
inline void forward_pass(const __m128i* x, __m128i* out) {
  const int scale_shift = kRowPass ? 4 : 0;
  const int shift = kRowPass ? 2 : 4;
  const __m128i a0 = _mm_slli_epi16(add(x[0], x[7]), scale_shift), a1 = _mm_slli_epi16(add(x[1], x[6]), scale_shift);
  const __m128i a2 = _mm_slli_epi16(add(x[2], x[5]), scale_shift), a3 = _mm_slli_epi16(add(x[3], x[4]), scale_shift);
  const __m128i b7 = _mm_slli_epi16(sub(x[0], x[7]), scale_shift), b6 = _mm_slli_epi16(sub(x[1], x[6]), scale_shift);
  const __m128i b5 = _mm_slli_epi16(sub(x[2], x[5]), scale_shift), b4 = _mm_slli_epi16(sub(x[3], x[4]), scale_shift);

  if (kRowPass) {
    out[0] = _mm_srai_epi16(mul(kC4, add(add(a0, a3), add(a1, a2))), shift);
    out[4] = _mm_srai_epi16(mul(kC4, sub(add(a0, a3), add(a1, a2))), shift);
  } else {
    const __m128i dc = mul(kC4, add(a0, a3)), ny = mul(kC4, add(a1, a2));
    out[0] = _mm_srai_epi16(add(dc, ny), shift);
    out[4] = _mm_srai_epi16(sub(dc, ny), shift);
  }
  const __m128i d12 = sub(a1, a2), d03 = sub(a0, a3);
  out[2] = _mm_srai_epi16(add(mul(kS2, d12), mul(kC2, d03)), shift);
  out[6] = _mm_srai_epi16(sub(mul(kS2, d03), mul(kC2, d12)), shift);

  const __m128i m = mul(kC4, add(b6, b5)), n = mul(kC4, sub(b6, b5));
  const __m128i p = add(b7, m), q = sub(b7, m), r = add(b4, n), s = sub(b4, n);
  out[3] = _mm_srai_epi16(sub(mul(kC3, q), mul(kS3, s)), shift);
  out[5] = _mm_srai_epi16(add(mul(kS3, q), mul(kC3, s)), shift);
  out[1] = _mm_srai_epi16(add(mul(kC1, p), mul(kS1, r)), shift);
  out[7] = _mm_srai_epi16(sub(mul(kS1, p), mul(kC1, r)), shift);
}

// The plain inverse pass without its shortcut, which gives the same values.
inline void inverse_pass(const __m128i* X, __m128i* out, int shift) {
  const __m128i e0 = mul(kC4, add(X[0], X[4])), e1 = mul(kC4, sub(X[0], X[4]));
  const __m128i c = sub(mul(kS2, X[2]), mul(kC2, X[6]));
  const __m128i d = add(mul(kC2, X[2]), mul(kS2, X[6]));
  const __m128i g0 = add(e0, d), g3 = sub(e0, d), g1 = add(e1, c), g2 = sub(e1, c);

  const __m128i h = sub(mul(kS1, X[1]), mul(kC1, X[7]));
  const __m128i k = add(mul(kC1, X[1]), mul(kS1, X[7]));
  const __m128i c2 = sub(mul(kC3, X[5]), mul(kS3, X[3]));
  const __m128i d2 = add(mul(kS3, X[5]), mul(kC3, X[3]));
  const __m128i o4 = add(h, c2), o5 = sub(h, c2), o7 = add(k, d2), o6 = sub(k, d2);
  const __m128i m = mul(kC4, sub(o6, o5)), n = mul(kC4, add(o6, o5));

  const __m128i count = _mm_cvtsi32_si128(shift);
  out[0] = _mm_sra_epi16(add(g0, o7), count);
  out[7] = _mm_sra_epi16(sub(g0, o7), count);
  out[1] = _mm_sra_epi16(add(g1, n), count);
  out[6] = _mm_sra_epi16(sub(g1, n), count);
  out[2] = _mm_sra_epi16(add(g2, m), count);
  out[5] = _mm_sra_epi16(sub(g2, m), count);
  out[3] = _mm_sra_epi16(add(g3, o4), count);
  out[4] = _mm_sra_epi16(sub(g3, o4), count);
}

void load(const int16_t* block, __m128i* rows) {
  for (int i = 0; i < 8; ++i) rows[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 8 * i));
}

void store(const __m128i* rows, int16_t* block) {
  for (int i = 0; i < 8; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(block + 8 * i), rows[i]);
}

}  // namespace

bool vector_transforms_available() {
  static const bool available = __builtin_cpu_supports("sse2");
  return available;
}

// Rows are transposed into lanes for the row pass, and back for the column pass, which works on rows directly.
void dct8_vector(int16_t* block) {
  __m128i x[8], g[8];
  load(block, x);
  transpose(x);
  forward_pass<true>(x, g);
  transpose(g);
  forward_pass<false>(g, x);
  store(x, block);
}

void idct8_vector(int16_t* block) {
  __m128i x[8], g[8];
  load(block, x);
  transpose(x);
  inverse_pass(x, g, 0);
  transpose(g);
  inverse_pass(g, x, 2);
  store(x, block);
}

#else

bool vector_transforms_available() { return false; }
void dct8_vector(int16_t*) {}
void idct8_vector(int16_t*) {}

#endif
