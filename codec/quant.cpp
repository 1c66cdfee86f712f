// Quantisation and the zig-zag table. Must be bit-exact: rounding half away from zero, truncating division,
// 16-bit products on the way back.
#include "quant.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "mode.h"

const uint8_t zig_zag[64] = {
    0,  1,  5,  6,  14, 15, 27, 28,  //
    2,  4,  7,  13, 16, 26, 29, 42,  //
    3,  8,  12, 17, 25, 30, 41, 43,  //
    9,  11, 18, 24, 31, 40, 44, 53,  //
    10, 19, 23, 32, 39, 45, 52, 54,  //
    20, 22, 33, 38, 46, 51, 55, 60,  //
    21, 34, 37, 47, 50, 56, 59, 61,  //
    35, 36, 48, 49, 57, 58, 62, 63,
};

namespace {

// floor(n / q) == (n * kReciprocal[q]) >> 24 for every n below 2^16 (|v| + q / 2 always is): the error of the
// rounded-up reciprocal stays under n / 2^24 < 1 / q. Entry 0 divides by 1, as a zero table entry must.
const std::array<uint32_t, 256> kReciprocal = [] {
  std::array<uint32_t, 256> r{};
  r[0] = 1u << 24;
  for (uint32_t q = 1; q < 256; ++q) r[q] = (1u << 24) / q + 1;
  return r;
}();

#if defined(__SSE2__)
// Four coefficients in 32-bit lanes. n = |v| + q / 2 is below 2^17, so floats hold n and q exactly; their
// quotient is rounded once, by less than (n / q) / 2^24 < 1 / q, which is less than its distance to the next
// integer, so truncating it gives floor(n / q), as the reciprocal does.
inline __m128i quantise_four(__m128i v, __m128i q) {
  const __m128i sign = _mm_srai_epi32(v, 31);
  const __m128i n = _mm_add_epi32(_mm_sub_epi32(_mm_xor_si128(v, sign), sign), _mm_srli_epi32(q, 1));
  const __m128i divisor = _mm_sub_epi32(q, _mm_cmpeq_epi32(q, _mm_setzero_si128()));  // 0 divides by 1
  const __m128i quotient = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(n), _mm_cvtepi32_ps(divisor)));
  return _mm_sub_epi32(_mm_xor_si128(quotient, sign), sign);
}

void quant_vector(int16_t* coefficients, const uint8_t* table) {
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < 64; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + i));
    const __m128i q = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + i)), zero);
    const __m128i sign = _mm_srai_epi16(v, 15);
    const __m128i low = quantise_four(_mm_unpacklo_epi16(v, sign), _mm_unpacklo_epi16(q, zero));
    const __m128i high = quantise_four(_mm_unpackhi_epi16(v, sign), _mm_unpackhi_epi16(q, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(coefficients + i), _mm_packs_epi32(low, high));
  }
}

void dequant_vector(int16_t* coefficients, const uint8_t* table) {
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < 64; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + i));
    const __m128i q = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + i)), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(coefficients + i), _mm_mullo_epi16(v, q));
  }
}
#endif

}  // namespace

void Quant(int16_t* coefficients, const uint8_t* table) {
#if defined(__SSE2__)
  if (transform_form == TransformForm::Vector) return quant_vector(coefficients, table);
#endif
  for (int i = 0; i < 64; ++i) {
    const int v = coefficients[i];
    const uint32_t n = static_cast<uint32_t>(v < 0 ? -v : v) + table[i] / 2u;
    const int quotient = static_cast<int>((uint64_t{n} * kReciprocal[table[i]]) >> 24);
    coefficients[i] = static_cast<int16_t>(v < 0 ? -quotient : quotient);
  }
}

void Dequant(int16_t* coefficients, const uint8_t* table) {
#if defined(__SSE2__)
  if (transform_form == TransformForm::Vector) return dequant_vector(coefficients, table);
#endif
  for (int i = 0; i < 64; ++i) coefficients[i] = static_cast<int16_t>(coefficients[i] * table[i]);
}
