// The Huffman encoder. Must be bit-exact: the writer packs bits into a 16-bit word and stores two bytes at a time,
// stuffing 0x00 after each 0xFF; a failed window write ends the scan at once.
#include "hcode.h"

#include <bit>
#include <cstring>

#include "codebuf.h"
#include "coder.h"
#include "hut.h"

uint16_t BufWord;
int16_t ByteCal = 16;
uint16_t CodeWord;
uint16_t CodeSize;

namespace {

WORD store_stuffed(uint8_t byte) {
  if (!put_code_byte(byte)) return 0;
  return byte == 0xFF ? put_code_byte(0x00) : 1;
}

WORD emit(uint16_t code, int size) {
  CodeWord = code;
  CodeSize = static_cast<uint16_t>(size);
  return tran(size);
}

// The s low bits of v, negative values in their one's complement form.
uint16_t magnitude_bits(int v, int s) { return static_cast<uint16_t>(v < 0 ? v - 1 + (1 << s) : v); }

}  // namespace

int category(unsigned v) { return static_cast<int>(std::bit_width(v)); }

WORD tran(int size) {
  const uint32_t bits = CodeWord & ((1u << size) - 1u);
  if (size < ByteCal) {
    BufWord = static_cast<uint16_t>(BufWord | (bits << (ByteCal - size)));
    ByteCal = static_cast<int16_t>(ByteCal - size);
    return 1;
  }
  const int x = size - ByteCal;
  const uint16_t word = static_cast<uint16_t>(BufWord | (bits >> x));
  ByteCal = static_cast<int16_t>(16 - x);
  BufWord = static_cast<uint16_t>(bits << (16 - x));
  return store_stuffed(static_cast<uint8_t>(word >> 8)) && store_stuffed(static_cast<uint8_t>(word));
}

WORD ajust_byte() {
  const int used = 16 - ByteCal;
  ByteCal = 16;
  if (used == 0) return 1;
  if (!store_stuffed(static_cast<uint8_t>(BufWord >> 8))) return 0;
  return used > 8 ? store_stuffed(static_cast<uint8_t>(BufWord)) : 1;
}

WORD encode_dc(int c) {
  int16_t& p = predictor(c);
  const int diff = static_cast<int16_t>(zz[0] - p);
  p = zz[0];
  const int s = category(diff < 0 ? -diff : diff);
  const uint16_t* codes = c == 0 ? dc_ehufco : Colordc_ehufco;
  const uint8_t* sizes = c == 0 ? dc_ehufsi : Colordc_ehufsi;
  return emit(codes[s], sizes[s]) && emit(magnitude_bits(diff, s), s);
}

WORD encode_ac(int c) {
  const uint16_t* codes = c == 0 ? ac_ehufco : Colorac_ehufco;
  const uint8_t* sizes = c == 0 ? ac_ehufsi : Colorac_ehufsi;
  int r = 0;
  for (int k = 1; k < 64; ++k) {
    const int v = zz[k];
    if (v == 0) {
      if (k == 63) return emit(codes[0x00], sizes[0x00]);
      ++r;
      continue;
    }
    for (; r > 15; r -= 16)
      if (!emit(codes[0xF0], sizes[0xF0])) return 0;
    const int s = category(v < 0 ? -v : v);
    const int symbol = (16 * r + s) & 0xFF;
    if (!emit(codes[symbol], sizes[symbol]) || !emit(magnitude_bits(v, s), s)) return 0;
    r = 0;
  }
  return 1;
}

WORD EncodeMDU(const int16_t* blocks, int ny, int nu, int nv) {
  const int counts[3] = {ny, nu, nv};
  for (int c = 0; c < 3; ++c) {
    for (int b = 0; b < counts[c]; ++b, blocks += 64) {
      std::memcpy(zz, blocks, sizeof zz);
      if (!encode_dc(c) || !encode_ac(c)) return 0;
    }
  }
  return 1;
}
