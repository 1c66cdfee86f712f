// Quantisation and dequantisation, plain and on vectors. Must be bit-exact: rounding half away from zero,
// truncating division, 16-bit products on the way back.
#include "quant.h"

#include <array>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "mode.h"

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
void dequant_vector(int16_t* coefficients, const uint8_t* table) {
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < 64; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + i));
    const __m128i q = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + i)), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(coefficients + i), _mm_mullo_epi16(v, q));
  }
}

inline __m128i load(const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); }
#endif

}  // namespace

void Quant(int16_t* coefficients, const uint8_t* table) {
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

// The vector form divides n = |v| + q / 2 (at most 32768 + 127) in 16-bit lanes without a division. For q >= 2
// let 2^(s-1) < q <= 2^s and M = ceil(2^(15+s) / q), below 2^16. M overshoots 2^(15+s) / q by e / q with
// e < q, so n * M / 2^(15+s) exceeds n / q by less than 1 / q (what floor(n / q) tolerates) while
// n * (q - 1) < 2^(15+s), that is for every n below 2^15 * q / (q - 1), beyond 2^15 + 129. The shift by s - 1
// differs per entry, so it is one more multiply-high: t = (n * M) >> 16, then (2t * 2^(16-s)) >> 16, where 2t
// stays below 2^16. Entries 0 and 1 keep n. The tests check every n and every entry.
void prepare_divisors(const uint8_t* table, QuantDivisors& divisors) {
  for (int k = 0; k < 64; ++k) {
    divisors.table[k] = table[k];
    const unsigned q = table[zig_zag[k]];
    const bool divides = q >= 2;
    const int s = divides ? std::bit_width(q - 1) : 0;
    divisors.half[k] = static_cast<uint16_t>(q / 2);
    divisors.multiplier[k] = static_cast<uint16_t>(divides ? ((1u << (15 + s)) + q - 1) / q : 0);
    divisors.scale[k] = static_cast<uint16_t>(divides ? 1u << (16 - s) : 0);
    divisors.keep[k] = divides ? 0 : 0xFFFF;
  }
}

#if defined(__SSE2__)
void quant_natural_vector(int16_t* block, const QuantDivisors& divisors) {
  for (int i = 0; i < 64; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i));
    const __m128i sign = _mm_srai_epi16(v, 15);
    const __m128i n = _mm_add_epi16(_mm_sub_epi16(_mm_xor_si128(v, sign), sign), load(divisors.half + i));
    const __m128i t = _mm_mulhi_epu16(n, load(divisors.multiplier + i));
    const __m128i quotient = _mm_or_si128(_mm_mulhi_epu16(_mm_add_epi16(t, t), load(divisors.scale + i)),
                                          _mm_and_si128(n, load(divisors.keep + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(block + i), _mm_sub_epi16(_mm_xor_si128(quotient, sign), sign));
  }
}
#else
void quant_natural_vector(int16_t*, const QuantDivisors&) {}
#endif
