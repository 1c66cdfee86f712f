// The Huffman decoder. Must match the encoder bit for bit, and must survive any input: every table index is
// checked, a code is at most 16 bits, and every loop advances through the block or the data.
#include "decode.h"

#include <cstring>

#include "codebuf.h"
#include "coder.h"
#include "hut.h"

int16_t ByteCnt;

namespace {

BYTE fetch_byte() {
  if (CodeBufPoint >= kCodeWindow) data_get();
  return Codep[CodeBufPoint++];
}

struct ClassTables {
  const int16_t* ml;
  const int16_t* mincode;
  const int16_t* maxcode;
  const int16_t* valptr;
  const uint8_t* hval;
};

int decode_with(const ClassTables& t) { return decode(*t.ml, t.mincode, t.maxcode, t.valptr, t.hval); }

const ClassTables kDc[2] = {{&dc_ml, dc_mincode, dc_maxcode, dc_valptr, dc_hval},
                            {&Colordc_ml, Colordc_mincode, Colordc_maxcode, Colordc_valptr, Colordc_hval}};
const ClassTables kAc[2] = {{&ac_ml, ac_mincode, ac_maxcode, ac_valptr, ac_hval},
                            {&Colorac_ml, Colorac_mincode, Colorac_maxcode, Colorac_valptr, Colorac_hval}};

}  // namespace

int nextbit() {
  if (ByteCnt == 0) {
    beef = fetch_byte();
    ByteCnt = 8;
    if (beef == 0xFF) {
      // A 0xFF that ends the window stays in front of the refilled window, so that a marker can be left
      // standing on it.
      if (CodeBufPoint >= kCodeWindow) {
        refill_code_window(kCodeWindow - 1);
        CodeBufPoint = 1;
      }
      const BYTE next = Codep[CodeBufPoint++];
      if (next != 0x00) {
        CodeBufPoint = static_cast<WORD>(CodeBufPoint - 2);
        beef = next;
        markersign = 'y';
        ByteCnt = 0;
        return 0;
      }
    }
  }
  const int bit = beef >> 7;
  beef = static_cast<BYTE>(beef << 1);
  --ByteCnt;
  return bit;
}

int receive(int s) {
  int v = 0;
  for (int i = 0; i < s; ++i) {
    const int bit = nextbit();
    if (markersign == 'y') break;
    v = 2 * v + bit;
  }
  return v;
}

int16_t extend(int v, int s) {
  if (s == 0) return 0;
  return static_cast<int16_t>(v < (1 << (s - 1)) ? v - (1 << s) + 1 : v);
}

int decode(int ml, const int16_t* mincode, const int16_t* maxcode, const int16_t* valptr, const uint8_t* hval) {
  unsigned code = static_cast<unsigned>(nextbit());
  if (markersign == 'y') return -1;
  int l = 1;
  for (;;) {
    const unsigned max = static_cast<uint16_t>(maxcode[l - 1]);
    if (l == ml) {
      if (code > max) return -1;
      break;
    }
    if (maxcode[l - 1] != -1 && code <= max) break;
    if (l == 16) return -1;
    code = 2 * code + static_cast<unsigned>(nextbit());
    if (markersign == 'y') return -1;
    ++l;
  }
  const int index = valptr[l - 1] + static_cast<int>(code) - static_cast<uint16_t>(mincode[l - 1]);
  if (index < 0 || index >= kHvalSize) return -1;
  return hval[index];
}

int decode_dc(int c) {
  int16_t& p = predictor(c);
  zz[0] = p;
  const int s = decode_with(kDc[c ? 1 : 0]);
  if (s < 0 || s > 16) return 0;
  const int bits = receive(s);
  if (markersign == 'y') return 0;
  zz[0] = p = static_cast<int16_t>(p + extend(bits, s));
  return 1;
}

int decode_ac(int c) {
  std::memset(zz + 1, 0, 63 * sizeof zz[0]);
  const ClassTables& tables = kAc[c ? 1 : 0];
  for (int k = 1;;) {
    const int symbol = decode_with(tables);
    if (symbol < 0) return 0;
    const int r = symbol >> 4, s = symbol & 15;
    if (s == 0) {
      if (r != 15) return 1;  // end of block
      if (k + 16 > 64) return 1;
      k += 16;
      continue;
    }
    k += r;
    if (k > 63) return 1;
    const int bits = receive(s);
    if (markersign == 'y') return 0;
    zz[k] = extend(bits, s);
    if (k == 63) return 1;
    ++k;
  }
}

int decode_block(int c) {
  if (!decode_dc(c)) {
    std::memset(zz + 1, 0, 63 * sizeof zz[0]);
    return 0;
  }
  return decode_ac(c);
}
