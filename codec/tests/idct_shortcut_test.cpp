// The inverse transform's shortcut for passes whose AC terms are all zero, against the full pass kept here as the
// reference: random sparse and dense blocks, over the whole 16-bit range, must give identical samples.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "mode.h"

namespace {

int16_t w(int v) { return static_cast<int16_t>(v); }
int16_t mul(const int16_t* hi, const int16_t* lo, int16_t x) { return w(hi[(x >> 8) + 128] + lo[x & 255]); }
#define MUL(K, x) mul(K##H, K##L, (x))

// The full pass, every product computed.
void full_inverse_pass(const int16_t* X, int step, int16_t* out, int out_step, int shift) {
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

void reference_idct8(int16_t* block) {
  int16_t G[64];
  for (int v = 0; v < 8; ++v) full_inverse_pass(block + 8 * v, 1, G + 8 * v, 1, 0);
  for (int x = 0; x < 8; ++x) full_inverse_pass(G + x, 8, block + x, 8, 2);
}

TEST(IdctShortcut, EqualsTheFullTransformOnRandomBlocks) {
  std::mt19937 rng(8121);
  for (int i = 0; i < 400000; ++i) {
    // Density and range vary so that zero rows, zero columns after the row pass and 16-bit wrap all occur.
    const unsigned density = rng() % 8;
    const int range = 1 << (1 + rng() % 15);
    int16_t block[64], expected[64];
    for (int16_t& v : block)
      v = rng() % 8 < density ? static_cast<int16_t>(static_cast<int>(rng() % (2 * range)) - range) : 0;
    std::memcpy(expected, block, sizeof block);
    reference_idct8(expected);
    idct8(block);
    ASSERT_EQ(0, std::memcmp(block, expected, sizeof block)) << "block " << i;
  }
}

// A block with no AC term is one value everywhere; idct8_dc gives it for every DC value, 16-bit wrap included.
TEST(IdctShortcut, BlocksWithOnlyADcTermTakeOneValue) {
  for (int dc = -32768; dc <= 32767; ++dc) {
    int16_t block[64] = {static_cast<int16_t>(dc)};
    reference_idct8(block);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], idct8_dc(static_cast<int16_t>(dc))) << "dc " << dc << " at " << i;
  }
}

}  // namespace
