// Block transforms shared by the sequential and progressive processes; every rounding is the file format's.
#include "blocks.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "mode.h"
#include "precise_idct.h"
#include "quant.h"

InverseTransform inverse_transform = InverseTransform::FixedPoint;

namespace {

uint8_t sample_of(int t) { return static_cast<uint8_t>(t <= -128 ? 0 : t >= 128 ? 255 : t + 128); }

[[gnu::always_inline]] inline void level_shift(const uint8_t* samples, size_t stride, int16_t* block) {
#if defined(__SSE2__)
  if (transform_form == TransformForm::Vector) {
    const __m128i zero = _mm_setzero_si128(), offset = _mm_set1_epi16(128);
    for (int y = 0; y < 8; ++y) {
      const __m128i row = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples + y * stride));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(block + 8 * y), _mm_sub_epi16(_mm_unpacklo_epi8(row, zero), offset));
    }
    return;
  }
#endif
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) block[8 * y + x] = static_cast<int16_t>(samples[y * stride + x] - 128);
}

// t + 128 clamped to 0...255; a saturating add keeps t near 32767 from wrapping before the clamp.
void level_unshift(const int16_t* block, uint8_t* samples, size_t stride) {
#if defined(__SSE2__)
  if (transform_form == TransformForm::Vector) {
    const __m128i offset = _mm_set1_epi16(128);
    for (int y = 0; y < 8; ++y) {
      const __m128i row = _mm_adds_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 8 * y)), offset);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + y * stride), _mm_packus_epi16(row, row));
    }
    return;
  }
#endif
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) samples[y * stride + x] = sample_of(block[8 * y + x]);
}

bool only_dc(const int16_t* zigzag) {
#if defined(__SSE2__)
  const __m128i* rows = reinterpret_cast<const __m128i*>(zigzag);
  __m128i any = _mm_and_si128(_mm_loadu_si128(rows), _mm_setr_epi16(0, -1, -1, -1, -1, -1, -1, -1));
  for (int i = 1; i < 8; ++i) any = _mm_or_si128(any, _mm_loadu_si128(rows + i));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(any, _mm_setzero_si128())) == 0xFFFF;
#else
  int any = 0;
  for (int k = 1; k < 64; ++k) any |= zigzag[k];
  return any == 0;
#endif
}

}  // namespace

// The vector form quantises in natural order, with the table permuted once in divisors, so that the block is
// put into zig-zag order only once, by a copy the compiler unrolls with constant positions.
void forward_block(const uint8_t* samples, size_t stride, const QuantDivisors& divisors, int16_t* zigzag_out) {
  int16_t block[64];
  level_shift(samples, stride, block);
  dct8(block);
  const bool vector = transform_form == TransformForm::Vector;
  if (vector) quant_natural_vector(block, divisors);
#pragma GCC unroll 64
  for (int k = 0; k < 64; ++k) zigzag_out[zig_zag[k]] = block[k];
  if (!vector) Quant(zigzag_out, divisors.table);
}

void forward_block_natural(const uint8_t* samples, size_t stride, const QuantDivisors& divisors, int16_t* natural_out) {
  if (transform_form == TransformForm::Vector) {
    level_shift(samples, stride, natural_out);
    dct8(natural_out);
    quant_natural_vector(natural_out, divisors);
    return;
  }
  int16_t zigzag[64];
  forward_block(samples, stride, divisors, zigzag);
  for (int k = 0; k < 64; ++k) natural_out[k] = zigzag[zig_zag[k]];
}

void inverse_block(const int16_t* zigzag_in, const uint8_t* table, uint8_t* samples, size_t stride) {
  if (inverse_transform == InverseTransform::FixedPoint && only_dc(zigzag_in)) {
    // Dequant's 16-bit product; most blocks of a photo's smooth parts have no AC term left.
    const uint8_t sample = sample_of(idct8_dc(static_cast<int16_t>(zigzag_in[0] * table[0])));
    for (int y = 0; y < 8; ++y) std::memset(samples + y * stride, sample, 8);
    return;
  }
  int16_t coefficients[64], block[64];
  for (int k = 0; k < 64; ++k) coefficients[k] = zigzag_in[k];
  Dequant(coefficients, table);
  for (int k = 0; k < 64; ++k) block[k] = coefficients[zig_zag[k]];
  if (inverse_transform == InverseTransform::Precise) {
    int values[64];
    precise_idct8(block, values);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) samples[y * stride + x] = sample_of(values[8 * y + x]);
    return;
  }
  idct8(block);
  level_unshift(block, samples, stride);
}
