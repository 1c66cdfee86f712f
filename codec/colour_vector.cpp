// The colour conversion on SSE2 vectors in 16-bit lanes, sixteen pixels at a time forward and eight back; the
// sums, shifts and clamps are the plain conversion's. Forward: every product k * clamp(i, 16, 235) + 32 stays
// below 2^16, so the unsigned low half of the product and a logical shift give the table entry exactly. Inverse:
// an entry trunc((f * (clamp(i, 16, high) - 128) + 500) / 1000) is, for a = |x| with x = clamp(i, 16, high) - 128,
// (A * a + B) >> k with the sign of x, where B depends on that sign; the multipliers below reproduce every entry
// of the tables (the identity tests check the pictures both ways).
#include "colour_vector.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstring>

#include "vector_multiply.h"

namespace {

inline __m128i entry(__m128i clamped, int16_t k) {
  return _mm_srli_epi16(_mm_add_epi16(mullo_by(clamped, k), _mm_set1_epi16(32)), 6);
}

inline __m128i clamp(__m128i x, int lo, int hi) {
  return _mm_min_epi16(_mm_max_epi16(x, _mm_set1_epi16(static_cast<int16_t>(lo))), _mm_set1_epi16(static_cast<int16_t>(hi)));
}

inline __m128i load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

inline void store8(uint8_t* p, __m128i x) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(x, x));
}

// Sixteen pixels p0 p1 p2 into one vector of each byte: with the 48 bytes as six halves h0 ... h5, interleaving
// h0 with h3, h1 with h4 and h2 with h5 is a permutation that reaches channel order after four rounds.
inline void deinterleave(const uint8_t* p, __m128i* bytes) {
  __m128i a = load16(p), b = load16(p + 16), c = load16(p + 32);
#pragma GCC unroll 4
  for (int round = 0; round < 4; ++round) {
    const __m128i h03 = _mm_unpacklo_epi8(a, _mm_srli_si128(b, 8));
    const __m128i h14 = _mm_unpackhi_epi8(a, _mm_slli_si128(c, 8));
    const __m128i h25 = _mm_unpacklo_epi8(b, _mm_srli_si128(c, 8));
    a = h03, b = h14, c = h25;
  }
  bytes[0] = a, bytes[1] = b, bytes[2] = c;
}

// Y, and with kChroma U and V, of eight pixels whose bytes are in 16-bit lanes.
template <bool kChroma>
inline void forward8(__m128i b0, __m128i b1, __m128i b2, __m128i* yuv) {
  const __m128i p0 = clamp(b0, 16, 235), p1 = clamp(b1, 16, 235), p2 = clamp(b2, 16, 235);
  const __m128i luma = _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(entry(p2, 77), entry(p1, 150)), entry(p0, 29)), 2);
  yuv[0] = clamp(luma, 16, 235);
  if (!kChroma) return;
  const __m128i blue = _mm_sub_epi16(_mm_sub_epi16(entry(p2, 131), entry(p0, 21)), entry(p1, 110));
  const __m128i red = _mm_sub_epi16(_mm_sub_epi16(entry(p0, 131), entry(p1, 87)), entry(p2, 44));
  const __m128i offset = _mm_set1_epi16(128);
  yuv[1] = clamp(_mm_add_epi16(_mm_srai_epi16(blue, 2), offset), 16, 240);
  yuv[2] = clamp(_mm_add_epi16(_mm_srai_epi16(red, 2), offset), 16, 240);
}

// The same for sixteen pixels, sixteen bytes each.
template <bool kChroma>
inline void forward16(const uint8_t* p, __m128i* yuv) {
  const __m128i zero = _mm_setzero_si128();
  __m128i bytes[3], low[3], high[3];
  deinterleave(p, bytes);
  forward8<kChroma>(_mm_unpacklo_epi8(bytes[0], zero), _mm_unpacklo_epi8(bytes[1], zero),
                    _mm_unpacklo_epi8(bytes[2], zero), low);
  forward8<kChroma>(_mm_unpackhi_epi8(bytes[0], zero), _mm_unpackhi_epi8(bytes[1], zero),
                    _mm_unpackhi_epi8(bytes[2], zero), high);
  for (int k = 0; k < (kChroma ? 3 : 1); ++k) yuv[k] = _mm_packus_epi16(low[k], high[k]);
}

// The last pixels, fewer than sixteen, go through a copy so that nothing is read or written past the row.
template <bool kChroma>
void forward_row(const uint8_t* rgb, int w, uint8_t* const* planes) {
  const int count = kChroma ? 3 : 1;
  __m128i yuv[3];
  int c = 0;
  for (; c + 16 <= w; c += 16) {
    forward16<kChroma>(rgb + 3 * c, yuv);
    for (int k = 0; k < count; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[k] + c), yuv[k]);
  }
  if (c == w) return;
  uint8_t tail[48] = {}, out[3][16];
  std::memcpy(tail, rgb + 3 * c, 3 * static_cast<size_t>(w - c));
  forward16<kChroma>(tail, yuv);
  for (int k = 0; k < count; ++k) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[k]), yuv[k]);
    std::memcpy(planes[k] + c, out[k], static_cast<size_t>(w - c));
  }
}

}  // namespace

void jif_forward_row_vector(const uint8_t* rgb, int w, uint8_t* y, uint8_t* u, uint8_t* v) {
  uint8_t* const planes[3] = {y, u, v};
  if (u) forward_row<true>(rgb, w, planes);
  else forward_row<false>(rgb, w, planes);
}

int jif_pick_pairs_vector(const uint8_t* pixels, int w, int first, uint8_t* out) {
  const __m128i low_bytes = _mm_set1_epi16(0xFF);
  int k = 0;
  for (; 2 * k + 32 <= w; k += 16) {
    __m128i a = load16(pixels + 2 * k), b = load16(pixels + 2 * k + 16);
    a = first ? _mm_srli_epi16(a, 8) : _mm_and_si128(a, low_bytes);
    b = first ? _mm_srli_epi16(b, 8) : _mm_and_si128(b, low_bytes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(a, b));
  }
  return k;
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

// The four table entries of eight pixels' chroma.
struct ChromaEntries {
  __m128i ur, ug, vg, vb;
};

ChromaEntries chroma_entries(__m128i u, __m128i v) {
  return {inverse_entry(u, kUR), inverse_entry(u, kUG), inverse_entry(v, kVG), inverse_entry(v, kVB)};
}

// Eight pixels from their Y and chroma entries, at o; the last store runs two bytes past them.
inline void store_eight(uint8_t* o, const uint8_t* y, const ChromaEntries& e) {
  const __m128i y4 = _mm_slli_epi16(load8(y), 2);
  const __m128i r = _mm_srai_epi16(_mm_add_epi16(y4, e.ur), 2);
  const __m128i g = _mm_srai_epi16(_mm_sub_epi16(_mm_sub_epi16(y4, e.vg), e.ug), 2);
  const __m128i b = _mm_srai_epi16(_mm_add_epi16(y4, e.vb), 2);
  const __m128i blue_green = _mm_or_si128(clamp(b, 16, 235), _mm_slli_epi16(clamp(g, 16, 235), 8));
  const __m128i red = clamp(r, 16, 235);
  const __m128i low = _mm_unpacklo_epi16(blue_green, red), high = _mm_unpackhi_epi16(blue_green, red);
  store_pixel_pair(o, static_cast<uint64_t>(_mm_cvtsi128_si64(low)));
  store_pixel_pair(o + 6, static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(low, low))));
  store_pixel_pair(o + 12, static_cast<uint64_t>(_mm_cvtsi128_si64(high)));
  store_pixel_pair(o + 18, static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(high, high))));
}

}  // namespace

// Eight pixels at a time while more follow, since the last store of a group runs two bytes into the next.
int jif_inverse_row_vector(const uint8_t* y, const uint8_t* u, const uint8_t* v, int w, uint8_t* o) {
  int c = 0;
  for (; c + 8 < w; c += 8, o += 24) store_eight(o, y + c, chroma_entries(load8(u + c), load8(v + c)));
  return c;
}

// Each chroma sample's entries once for its two pixels.
int jif_inverse_pairs_vector(const uint8_t* y, const uint8_t* u, const uint8_t* v, int w, uint8_t* o) {
  int c = 0;
  for (; c + 16 < w; c += 16, o += 48) {
    const ChromaEntries e = chroma_entries(load8(u + c / 2), load8(v + c / 2));
    store_eight(o, y + c, {_mm_unpacklo_epi16(e.ur, e.ur), _mm_unpacklo_epi16(e.ug, e.ug),
                           _mm_unpacklo_epi16(e.vg, e.vg), _mm_unpacklo_epi16(e.vb, e.vb)});
    store_eight(o + 24, y + c + 8, {_mm_unpackhi_epi16(e.ur, e.ur), _mm_unpackhi_epi16(e.ug, e.ug),
                                    _mm_unpackhi_epi16(e.vg, e.vg), _mm_unpackhi_epi16(e.vb, e.vb)});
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
int jif_inverse_pairs_vector(const uint8_t*, const uint8_t*, const uint8_t*, int, uint8_t*) { return 0; }
int spread_pairs_vector(const uint8_t*, int, uint8_t*) { return 0; }
int jif_pick_pairs_vector(const uint8_t*, int, int, uint8_t*) { return 0; }
void jif_forward_row_vector(const uint8_t*, int, uint8_t*, uint8_t*, uint8_t*) {}

#endif
