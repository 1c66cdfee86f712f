// The separable 8 x 8 inverse DCT in double precision: f(x, y) = 1/4 sum C(u) C(v) F(u, v) cos((2x + 1) u pi / 16)
// cos((2y + 1) v pi / 16), with C(0) = 1 / sqrt 2 and C(k) = 1 otherwise.
#include "precise_idct.h"

#include <cmath>

namespace {

// basis[x][u] = C(u) / 2 * cos((2x + 1) u pi / 16): one pass's factor, so that two passes give the 1/4.
const struct Basis {
  double at[8][8];
  Basis() {
    for (int x = 0; x < 8; ++x)
      for (int u = 0; u < 8; ++u)
        at[x][u] = (u == 0 ? std::sqrt(0.5) : 1.0) / 2 * std::cos((2 * x + 1) * u * M_PI / 16);
  }
} kBasis;

}  // namespace

void precise_idct8(const int16_t* coefficients, int* out) {
  double rows[64];
  for (int v = 0; v < 8; ++v)
    for (int x = 0; x < 8; ++x) {
      double sum = 0;
      for (int u = 0; u < 8; ++u) sum += kBasis.at[x][u] * coefficients[8 * v + u];
      rows[8 * v + x] = sum;
    }
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) {
      double sum = 0;
      for (int v = 0; v < 8; ++v) sum += kBasis.at[y][v] * rows[8 * v + x];
      out[8 * y + x] = static_cast<int>(std::lround(sum));
    }
}
