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

// The reader's next bits without reading them: the bits left in beef, then up to three whole bytes of the window
// before the first 0xFF (stuffed or a marker: those take the bit-by-bit path). Left-aligned in `bits`.
struct Peek {
  uint32_t bits;
  int count;
};

Peek peek_bits() {
  Peek p{ByteCnt > 0 ? (static_cast<uint32_t>(beef) << 24) & (~0u << (32 - ByteCnt)) : 0u, ByteCnt};
  if (CodeBufPoint + 3 <= kCodeWindow) {
    const BYTE* q = Codep + CodeBufPoint;
    const int plain = q[0] == 0xFF ? 0 : q[1] == 0xFF ? 1 : q[2] == 0xFF ? 2 : 3;
    const uint32_t bytes = static_cast<uint32_t>(q[0]) << 24 | static_cast<uint32_t>(q[1]) << 16 |
                           static_cast<uint32_t>(q[2]) << 8;
    p.bits |= (plain == 0 ? 0u : bytes & (~0u << (32 - 8 * plain))) >> p.count;
    p.count += 8 * plain;
    return p;
  }
  for (WORD i = CodeBufPoint; i < kCodeWindow && p.count <= 16 && Codep[i] != 0xFF; ++i) {
    p.bits |= static_cast<uint32_t>(Codep[i]) << (24 - p.count);
    p.count += 8;
  }
  return p;
}

// Takes n peeked bits (n <= the peeked count), leaving the state nextbit would leave after n calls.
void consume_bits(int n) {
  if (n <= ByteCnt) {
    beef = static_cast<BYTE>(beef << n);
    ByteCnt = static_cast<int16_t>(ByteCnt - n);
    return;
  }
  n -= ByteCnt;
  for (; n > 8; n -= 8) ++CodeBufPoint;
  beef = static_cast<BYTE>(Codep[CodeBufPoint++] << n);
  ByteCnt = static_cast<int16_t>(8 - n);
}

// The bit-by-bit rule over any bit source: the symbol, -1 for an invalid code, or kStopped when next_bit had no
// bit to give (a marker, or the end of what is known).
constexpr int kStopped = -2;

template <class NextBit>
int match_code(int ml, const int16_t* mincode, const int16_t* maxcode, const int16_t* valptr, const uint8_t* hval,
               NextBit next_bit) {
  int bit = next_bit();
  if (bit < 0) return kStopped;
  unsigned code = static_cast<unsigned>(bit);
  int l = 1;
  for (;;) {
    const unsigned max = static_cast<uint16_t>(maxcode[l - 1]);
    if (l == ml) {
      if (code > max) return -1;
      break;
    }
    if (maxcode[l - 1] != -1 && code <= max) break;
    if (l == 16) return -1;
    bit = next_bit();
    if (bit < 0) return kStopped;
    code = 2 * code + static_cast<unsigned>(bit);
    ++l;
  }
  const int index = valptr[l - 1] + static_cast<int>(code) - static_cast<uint16_t>(mincode[l - 1]);
  if (index < 0 || index >= kHvalSize) return -1;
  return hval[index];
}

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
  if (markersign != 'y' && s > 0) {
    const Peek p = peek_bits();
    if (s <= p.count) {
      consume_bits(s);
      return static_cast<int>(p.bits >> (32 - s));
    }
  }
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
  const int answer = match_code(ml, mincode, maxcode, valptr, hval, [] {
    const int bit = nextbit();
    return markersign == 'y' ? -1 : bit;
  });
  return answer == kStopped ? -1 : answer;
}

void build_decode_lookup(const HuffmanDecodeTable& table, uint16_t* lookup) {
  for (unsigned pattern = 0; pattern < (1u << kLookupBits); ++pattern) {
    int used = 0;
    const int answer = match_code(*table.ml, table.mincode, table.maxcode, table.valptr, table.hval, [&] {
      return used < kLookupBits ? static_cast<int>(pattern >> (kLookupBits - 1 - used++)) & 1 : -1;
    });
    lookup[pattern] = answer == kStopped ? 0 : static_cast<uint16_t>(used << 9 | (answer + 1));
  }
}

int decode_symbol(const HuffmanDecodeTable& table) {
  if (markersign != 'y') {
    const Peek p = peek_bits();
    const unsigned entry = table.lookup[p.bits >> (32 - kLookupBits)];
    const int length = static_cast<int>(entry >> 9);
    if (length != 0 && length <= p.count) {
      consume_bits(length);
      return static_cast<int>(entry & 0x1FF) - 1;
    }
  }
  return decode(*table.ml, table.mincode, table.maxcode, table.valptr, table.hval);
}

int decode_dc(int c) {
  int16_t& p = predictor(c);
  zz[0] = p;
  const int s = decode_symbol(*dc_table_of[c]);
  if (s < 0 || s > 16) return 0;
  const int bits = receive(s);
  if (markersign == 'y') return 0;
  zz[0] = p = static_cast<int16_t>(p + extend(bits, s));
  return 1;
}

int decode_ac(int c) {
  std::memset(zz + 1, 0, 63 * sizeof zz[0]);
  const HuffmanDecodeTable& tables = *ac_table_of[c];
  for (int k = 1;;) {
    const int symbol = decode_symbol(tables);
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
