// Block transforms shared by the sequential and progressive processes; every rounding is the file format's.
#include "blocks.h"

#include "mode.h"
#include "precise_idct.h"
#include "quant.h"

InverseTransform inverse_transform = InverseTransform::FixedPoint;

void forward_block(const uint8_t* samples, size_t stride, const uint8_t* table, int16_t* zigzag_out) {
  int16_t block[64];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) block[8 * y + x] = static_cast<int16_t>(samples[y * stride + x] - 128);
  dct8(block);
  for (int k = 0; k < 64; ++k) zigzag_out[zig_zag[k]] = block[k];
  Quant(zigzag_out, table);
}

void inverse_block(const int16_t* zigzag_in, const uint8_t* table, uint8_t* samples, size_t stride) {
  int16_t coefficients[64], block[64];
  for (int k = 0; k < 64; ++k) coefficients[k] = zigzag_in[k];
  Dequant(coefficients, table);
  for (int k = 0; k < 64; ++k) block[k] = coefficients[zig_zag[k]];
  int values[64];
  if (inverse_transform == InverseTransform::Precise) {
    precise_idct8(block, values);
  } else {
    idct8(block);
    for (int k = 0; k < 64; ++k) values[k] = block[k];
  }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int t = values[8 * y + x];
      samples[y * stride + x] = static_cast<uint8_t>(t <= -128 ? 0 : t >= 128 ? 255 : t + 128);
    }
}
