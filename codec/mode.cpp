// The fixed-point DCT pair. Everything here must be bit-exact to the fixed-point rules: every sum wraps at
// 16 bits and every product is two table lookups, exactly as the files written so far were computed.
#include "mode.h"

#include "dct_vector.h"

namespace {

// The constants in millionths: the tables are defined by these six decimals, not by the true cosines.
constexpr int64_t kC1 = 980785, kC2 = 923880, kC3 = 831470, kC4 = 707107;
constexpr int64_t kS1 = 195090, kS2 = 382683, kS3 = 555570;

// Integer division truncates toward zero, which is the rule of the tables.
void build_pair(int64_t millionths, int16_t* hi, int16_t* lo) {
  for (int i = 0; i < 256; ++i) {
    hi[i] = static_cast<int16_t>(millionths * 256 * (i - 128) / 1000000);
    lo[i] = static_cast<int16_t>(millionths * i / 1000000);
  }
}

}  // namespace

int16_t C1H[256], C2H[256], C3H[256], C4H[256], S1H[256], S2H[256], S3H[256];
int16_t C1L[256], C2L[256], C3L[256], C4L[256], S1L[256], S2L[256], S3L[256];

namespace {

const bool kTablesBuilt = [] {
  build_pair(kC1, C1H, C1L);
  build_pair(kC2, C2H, C2L);
  build_pair(kC3, C3H, C3L);
  build_pair(kC4, C4H, C4L);
  build_pair(kS1, S1H, S1L);
  build_pair(kS2, S2H, S2L);
  build_pair(kS3, S3H, S3L);
  return true;
}();

// Every intermediate of the transform is a 16-bit value; conversion to int16_t wraps.
inline int16_t w(int v) { return static_cast<int16_t>(v); }

inline int16_t mul(const int16_t* hi, const int16_t* lo, int16_t x) {
  return w(hi[(x >> 8) + 128] + lo[x & 255]);
}

#define MUL(K, x) mul(K##H, K##L, (x))

// One pass of the forward transform over eight values x[0], x[step], ... The row pass scales by 16 first and
// shifts the products by 2; the column pass takes them as they are, multiplies the DC and Nyquist sums
// separately so that no sum leaves 16 bits, and shifts by 4.
template <bool kRowPass>
inline void forward_pass(const int16_t* x, int step, int16_t* out, int out_step) {
  const int scale = kRowPass ? 16 : 1;
  const int shift = kRowPass ? 2 : 4;
  const int16_t a0 = w((x[0] + x[7 * step]) * scale), a1 = w((x[step] + x[6 * step]) * scale);
  const int16_t a2 = w((x[2 * step] + x[5 * step]) * scale), a3 = w((x[3 * step] + x[4 * step]) * scale);
  const int16_t b7 = w((x[0] - x[7 * step]) * scale), b6 = w((x[step] - x[6 * step]) * scale);
  const int16_t b5 = w((x[2 * step] - x[5 * step]) * scale), b4 = w((x[3 * step] - x[4 * step]) * scale);

  if (kRowPass) {
    out[0] = w(MUL(C4, w(w(a0 + a3) + w(a1 + a2))) >> shift);
    out[4 * out_step] = w(MUL(C4, w(w(a0 + a3) - w(a1 + a2))) >> shift);
  } else {
    const int16_t dc = MUL(C4, w(a0 + a3)), ny = MUL(C4, w(a1 + a2));
    out[0] = w(w(dc + ny) >> shift);
    out[4 * out_step] = w(w(dc - ny) >> shift);
  }
  const int16_t d12 = w(a1 - a2), d03 = w(a0 - a3);
  out[2 * out_step] = w(w(MUL(S2, d12) + MUL(C2, d03)) >> shift);
  out[6 * out_step] = w(w(MUL(S2, d03) - MUL(C2, d12)) >> shift);

  const int16_t m = MUL(C4, w(b6 + b5)), n = MUL(C4, w(b6 - b5));
  const int16_t p = w(b7 + m), q = w(b7 - m), r = w(b4 + n), s = w(b4 - n);
  out[3 * out_step] = w(w(MUL(C3, q) - MUL(S3, s)) >> shift);
  out[5 * out_step] = w(w(MUL(S3, q) + MUL(C3, s)) >> shift);
  out[1 * out_step] = w(w(MUL(C1, p) + MUL(S1, r)) >> shift);
  out[7 * out_step] = w(w(MUL(S1, p) - MUL(C1, r)) >> shift);
}

// One pass of the inverse transform; the row pass keeps full precision, the column pass shifts by 2.
// With every AC term zero all products but the DC one are c * 0 = 0, so the eight outputs equal the DC path's;
// most rows of a quantised block take that exact shortcut.
inline void inverse_pass(const int16_t* X, int step, int16_t* out, int out_step, int shift) {
  if ((X[step] | X[2 * step] | X[3 * step] | X[4 * step] | X[5 * step] | X[6 * step] | X[7 * step]) == 0) {
    const int16_t dc = w(MUL(C4, X[0]) >> shift);
    for (int i = 0; i < 8; ++i) out[i * out_step] = dc;
    return;
  }
  const int16_t e0 = MUL(C4, w(X[0] + X[4 * step])), e1 = MUL(C4, w(X[0] - X[4 * step]));
  const int16_t c = w(MUL(S2, X[2 * step]) - MUL(C2, X[6 * step]));
  const int16_t d = w(MUL(C2, X[2 * step]) + MUL(S2, X[6 * step]));
  const int16_t g0 = w(e0 + d), g3 = w(e0 - d), g1 = w(e1 + c), g2 = w(e1 - c);

  const int16_t h = w(MUL(S1, X[step]) - MUL(C1, X[7 * step]));
  const int16_t k = w(MUL(C1, X[step]) + MUL(S1, X[7 * step]));
  const int16_t c2 = w(MUL(C3, X[5 * step]) - MUL(S3, X[3 * step]));
  const int16_t d2 = w(MUL(S3, X[5 * step]) + MUL(C3, X[3 * step]));
  const int16_t o4 = w(h + c2), o5 = w(h - c2), o7 = w(k + d2), o6 = w(k - d2);
  const int16_t m = MUL(C4, w(o6 - o5)), n = MUL(C4, w(o6 + o5));

  out[0] = w(w(g0 + o7) >> shift);
  out[7 * out_step] = w(w(g0 - o7) >> shift);
  out[1 * out_step] = w(w(g1 + n) >> shift);
  out[6 * out_step] = w(w(g1 - n) >> shift);
  out[2 * out_step] = w(w(g2 + m) >> shift);
  out[5 * out_step] = w(w(g2 - m) >> shift);
  out[3 * out_step] = w(w(g3 + o4) >> shift);
  out[4 * out_step] = w(w(g3 - o4) >> shift);
}

#undef MUL

}  // namespace

// Both passes take their shortcut: the row pass gives MUL(C4, dc) to row 0 and zeros elsewhere.
int16_t idct8_dc(int16_t dc) { return w(mul(C4H, C4L, mul(C4H, C4L, dc)) >> 2); }

TransformForm transform_form = vector_transforms_available() ? TransformForm::Vector : TransformForm::Plain;

void dct8(int16_t* block) {
  if (transform_form == TransformForm::Vector) return dct8_vector(block);
  int16_t G[64];
  for (int y = 0; y < 8; ++y) forward_pass<true>(block + 8 * y, 1, G + 8 * y, 1);
  for (int x = 0; x < 8; ++x) forward_pass<false>(G + x, 8, block + x, 8);
}

void idct8(int16_t* block) {
  if (transform_form == TransformForm::Vector) return idct8_vector(block);
  int16_t G[64];
  for (int v = 0; v < 8; ++v) inverse_pass(block + 8 * v, 1, G + 8 * v, 1, 0);
  for (int x = 0; x < 8; ++x) inverse_pass(G + x, 8, block + x, 8, 2);
}
