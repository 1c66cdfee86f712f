// The Huffman decoder. Must match the encoder bit for bit, and must survive any input: every table index is
// checked, a code is at most 16 bits, and every loop advances through the block or the data.
// One reader serves two sources: the code buffer's window, refilled from the file on the program's thread, and a
// restart interval's bytes copied out of it for a worker thread, with a reader state of its own.
#include "decode.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "codebuf.h"
#include "coder.h"
#include "hut.h"

int16_t ByteCnt;

namespace {

// The code buffer's window; the reader state is the program's (beef, ByteCnt, markersign).
struct WindowSource {
  BYTE& current() { return beef; }
  int16_t& left() { return ByteCnt; }
  char& marker() { return markersign; }
  BYTE fetch() {
    if (CodeBufPoint >= kCodeWindow) data_get();
    return Codep[CodeBufPoint++];
  }
  // The byte after a fetched 0xFF. A 0xFF that ends the window stays in front of the refilled window, so that a
  // marker can be left standing on it.
  BYTE fetch_after_ff() {
    if (CodeBufPoint >= kCodeWindow) {
      refill_code_window(kCodeWindow - 1);
      CodeBufPoint = 1;
    }
    return Codep[CodeBufPoint++];
  }
  void back_to_marker() { CodeBufPoint = static_cast<WORD>(CodeBufPoint - 2); }
  // The bytes ahead that are in hand, which take() and skip() step over without a refill.
  const BYTE* ahead() { return Codep + CodeBufPoint; }
  size_t bytes_ahead() { return kCodeWindow - CodeBufPoint; }
  BYTE take() { return Codep[CodeBufPoint++]; }
  void skip(int n) { CodeBufPoint = static_cast<WORD>(CodeBufPoint + n); }
};

// An interval's bytes; its marker and one more byte stand behind them, so the reader stops there.
struct IntervalSource {
  IntervalReader& r;
  BYTE& current() { return r.beef; }
  int16_t& left() { return r.left; }
  char& marker() { return r.marker; }
  BYTE fetch() { return r.bytes[r.point++]; }
  BYTE fetch_after_ff() { return r.bytes[r.point++]; }
  void back_to_marker() { r.point -= 2; }
  const BYTE* ahead() { return r.bytes + r.point; }
  static size_t bytes_ahead() { return 3; }
  BYTE take() { return r.bytes[r.point++]; }
  void skip(int n) { r.point += static_cast<size_t>(n); }
};

// extend's rule, inlined into the block decoders.
int16_t signed_value(int v, int s) {
  if (s == 0) return 0;
  return static_cast<int16_t>(v < (1 << (s - 1)) ? v - (1 << s) + 1 : v);
}

// The reader's next bits without reading them: the bits left in the current byte, then up to three whole bytes
// ahead before the first 0xFF (stuffed or a marker: those take the bit-by-bit path). Left-aligned in `bits`.
struct Peek {
  uint32_t bits;
  int count;
};

template <class Source>
Peek peek_bits(Source& s) {
  const int left = s.left();
  Peek p{left > 0 ? (static_cast<uint32_t>(s.current()) << 24) & (~0u << (32 - left)) : 0u, left};
  const BYTE* q = s.ahead();
  const size_t available = s.bytes_ahead();
  if (available >= 3) {
    const int plain = q[0] == 0xFF ? 0 : q[1] == 0xFF ? 1 : q[2] == 0xFF ? 2 : 3;
    const uint32_t bytes = static_cast<uint32_t>(q[0]) << 24 | static_cast<uint32_t>(q[1]) << 16 |
                           static_cast<uint32_t>(q[2]) << 8;
    p.bits |= (plain == 0 ? 0u : bytes & (~0u << (32 - 8 * plain))) >> p.count;
    p.count += 8 * plain;
    return p;
  }
  for (size_t i = 0; i < available && p.count <= 16 && q[i] != 0xFF; ++i) {
    p.bits |= static_cast<uint32_t>(q[i]) << (24 - p.count);
    p.count += 8;
  }
  return p;
}

// Takes n peeked bits (n <= the peeked count), leaving the state next_bit would leave after n calls.
template <class Source>
void consume_bits(Source& s, int n) {
  if (n <= s.left()) {
    s.current() = static_cast<BYTE>(s.current() << n);
    s.left() = static_cast<int16_t>(s.left() - n);
    return;
  }
  n -= s.left();
  const int whole = (n - 1) / 8;
  s.skip(whole);
  n -= 8 * whole;
  s.current() = static_cast<BYTE>(s.take() << n);
  s.left() = static_cast<int16_t>(8 - n);
}

template <class Source>
int next_bit(Source& s) {
  if (s.left() == 0) {
    s.current() = s.fetch();
    s.left() = 8;
    if (s.current() == 0xFF) {
      const BYTE next = s.fetch_after_ff();
      if (next != 0x00) {
        s.back_to_marker();
        s.current() = next;
        s.marker() = 'y';
        s.left() = 0;
        return 0;
      }
    }
  }
  const int bit = s.current() >> 7;
  s.current() = static_cast<BYTE>(s.current() << 1);
  --s.left();
  return bit;
}

template <class Source>
int receive_bits(Source& s, int n) {
  if (s.marker() != 'y' && n > 0) {
    const Peek p = peek_bits(s);
    if (n <= p.count) {
      consume_bits(s, n);
      return static_cast<int>(p.bits >> (32 - n));
    }
  }
  int v = 0;
  for (int i = 0; i < n; ++i) {
    const int bit = next_bit(s);
    if (s.marker() == 'y') break;
    v = 2 * v + bit;
  }
  return v;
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

template <class Source>
int decode_bit_by_bit(Source& s, int ml, const int16_t* mincode, const int16_t* maxcode, const int16_t* valptr,
                      const uint8_t* hval) {
  const int answer = match_code(ml, mincode, maxcode, valptr, hval, [&] {
    const int bit = next_bit(s);
    return s.marker() == 'y' ? -1 : bit;
  });
  return answer == kStopped ? -1 : answer;
}

template <class Source>
int symbol(Source& s, const HuffmanDecodeTable& table) {
  if (s.marker() != 'y') {
    const Peek p = peek_bits(s);
    const unsigned entry = table.lookup[p.bits >> (32 - kLookupBits)];
    const int length = static_cast<int>(entry >> 9);
    if (length != 0 && length <= p.count) {
      consume_bits(s, length);
      return static_cast<int>(entry & 0x1FF) - 1;
    }
  }
  return decode_bit_by_bit(s, *table.ml, table.mincode, table.maxcode, table.valptr, table.hval);
}

template <class Source>
int dc_of(Source& s, int c) {
  int16_t& p = predictor(c);
  zz[0] = p;
  const int size = symbol(s, *dc_table_of[c]);
  if (size < 0 || size > 16) return 0;
  const int bits = receive_bits(s, size);
  if (s.marker() == 'y') return 0;
  zz[0] = p = static_cast<int16_t>(p + signed_value(bits, size));
  return 1;
}

template <class Source>
int ac_of(Source& s, int c) {
  std::memset(zz + 1, 0, 63 * sizeof zz[0]);
  const HuffmanDecodeTable& tables = *ac_table_of[c];
  for (int k = 1;;) {
    const int rs = symbol(s, tables);
    if (rs < 0) return 0;
    const int r = rs >> 4, size = rs & 15;
    if (size == 0) {
      if (r != 15) return 1;  // end of block
      if (k + 16 > 64) return 1;
      k += 16;
      continue;
    }
    k += r;
    if (k > 63) return 1;
    const int bits = receive_bits(s, size);
    if (s.marker() == 'y') return 0;
    zz[k] = signed_value(bits, size);
    if (k == 63) return 1;
    ++k;
  }
}

template <class Source>
int block_of(Source& s, int c) {
  if (!dc_of(s, c)) {
    std::memset(zz + 1, 0, 63 * sizeof zz[0]);
    return 0;
  }
  return ac_of(s, c);
}

}  // namespace

int nextbit() {
  WindowSource s;
  return next_bit(s);
}

int receive(int s) {
  WindowSource source;
  return receive_bits(source, s);
}

int16_t extend(int v, int s) { return signed_value(v, s); }

int decode(int ml, const int16_t* mincode, const int16_t* maxcode, const int16_t* valptr, const uint8_t* hval) {
  WindowSource s;
  return decode_bit_by_bit(s, ml, mincode, maxcode, valptr, hval);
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

void build_value_lookup(const HuffmanDecodeTable& table, bool dc, int32_t* values) {
  for (unsigned pattern = 0; pattern < (1u << kValueBits); ++pattern) {
    const unsigned entry = table.lookup[pattern >> (kValueBits - kLookupBits)];
    const int length = static_cast<int>(entry >> 9), symbol = static_cast<int>(entry & 0x1FF) - 1;
    values[pattern] = 0;
    const int run = dc ? 0 : symbol >> 4, size = dc ? symbol : symbol & 15;
    // AC codes of size 0 (end of block, sixteen zeros) and DC sizes the decoder refuses are read alone.
    if (length == 0 || symbol < 0 || (dc ? size > 16 : size == 0) || length + size > kValueBits) continue;
    const int bits = static_cast<int>(pattern >> (kValueBits - length - size)) & ((1 << size) - 1);
    const int value = signed_value(bits, size);
    values[pattern] = dc ? value * 256 + length + size : value * 65536 + (run << 8) + (size << 4) + length;
  }
}

int decode_symbol(const HuffmanDecodeTable& table) {
  WindowSource s;
  return symbol(s, table);
}

int decode_dc(int c) {
  WindowSource s;
  return dc_of(s, c);
}

int decode_ac(int c) {
  WindowSource s;
  return ac_of(s, c);
}

int decode_block(int c) {
  WindowSource s;
  return block_of(s, c);
}

int decode_dc(IntervalReader& reader, int c) {
  IntervalSource s{reader};
  return dc_of(s, c);
}

int decode_symbol(IntervalReader& reader, const HuffmanDecodeTable& table) {
  IntervalSource s{reader};
  return symbol(s, table);
}

int receive(IntervalReader& reader, int s) {
  IntervalSource source{reader};
  return receive_bits(source, s);
}

size_t copy_interval(std::vector<BYTE>& bytes) {
  bytes.clear();
  for (;;) {
    if (CodeBufPoint >= kCodeWindow) data_get();
    const BYTE* from = Codep + CodeBufPoint;
    const size_t in_window = kCodeWindow - CodeBufPoint;
    const BYTE* ff = static_cast<const BYTE*>(std::memchr(from, 0xFF, in_window));
    const size_t plain = ff ? static_cast<size_t>(ff - from) : in_window;
    bytes.insert(bytes.end(), from, from + plain);
    CodeBufPoint = static_cast<WORD>(CodeBufPoint + plain);
    if (!ff) continue;
    if (CodeBufPoint + 1 >= kCodeWindow) refill_code_window(CodeBufPoint);  // as the reader keeps the 0xFF
    if (Codep[CodeBufPoint + 1] != 0x00) break;
    bytes.insert(bytes.end(), {BYTE{0xFF}, BYTE{0x00}});
    CodeBufPoint = static_cast<WORD>(CodeBufPoint + 2);
  }
  const size_t marker = bytes.size();
  bytes.insert(bytes.end(), {BYTE{0xFF}, Codep[CodeBufPoint + 1], BYTE{0x00}});
  return marker;
}

size_t unstuff_interval(std::vector<BYTE>& bytes, size_t marker) {
  size_t kept = 0;
  for (size_t i = 0; i < marker; ++i) {
    bytes[kept++] = bytes[i];
    if (bytes[i] == 0xFF) ++i;  // the stuffed 0x00
  }
  bytes.resize(kept);
  bytes.resize(kept + 8, 0);
  return kept;
}

namespace {

// The 64 bits from bit `at` of unstuffed data on, the first in the top bit; at least 57 of them are data or the
// zeros behind it.
uint64_t bits_at(const BYTE* data, size_t at) {
  uint64_t word;
  std::memcpy(&word, data + at / 8, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word << (at % 8);
}

// The next symbol of `table` from bit `at` of `total`, as symbol() answers it from the window: the symbol, -1 for
// an invalid code, or kStopped where the code runs past the data, as a marker stops the window's reader. `window`
// is left holding the bits behind the symbol, at least 57 - kLookupBits of them.
int unstuffed_symbol(const HuffmanDecodeTable& table, const BYTE* data, size_t total, size_t& at, uint64_t& window) {
  static_assert(kLookupBits + 16 <= 57, "a code and its magnitude bits come from one word");
  window = bits_at(data, at);
  const unsigned entry = table.lookup[window >> (64 - kLookupBits)];
  const size_t length = entry >> 9;
  if (length != 0 && length <= total - at) {
    at += length;
    window <<= length;
    return static_cast<int>(entry & 0x1FF) - 1;
  }
  const int answer = match_code(*table.ml, table.mincode, table.maxcode, table.valptr, table.hval, [&] {
    if (at >= total) return -1;
    const int bit = data[at / 8] >> (7 - at % 8) & 1;
    ++at;
    return bit;
  });
  window = bits_at(data, at);
  return answer;
}

// The top `size` bits of `window`, taken: receive(size) from the window.
int take_bits(uint64_t& window, size_t& at, int size) {
  if (size == 0) return 0;
  const int bits = static_cast<int>(window >> (64 - size));
  window <<= size;
  at += static_cast<size_t>(size);
  return bits;
}

}  // namespace

int decode_block(UnstuffedReader& reader, int c) {
  int16_t& p = predictor(c);
  zz[0] = p;
  std::memset(zz + 1, 0, 63 * sizeof zz[0]);
  if (reader.stopped) return 0;
  const size_t total = 8 * reader.size;
  size_t at = reader.at;
  uint64_t window;
  auto end = [&](int result, bool stopped) {
    reader.at = at;
    reader.stopped = stopped;
    return result;
  };
  const int dc_size = unstuffed_symbol(*dc_table_of[c], reader.data, total, at, window);
  if (dc_size == kStopped) return end(0, true);
  if (dc_size < 0 || dc_size > 16) return end(0, false);
  if (static_cast<size_t>(dc_size) > total - at) return end(0, true);
  zz[0] = p = static_cast<int16_t>(p + signed_value(take_bits(window, at, dc_size), dc_size));
  const HuffmanDecodeTable& ac = *ac_table_of[c];
  for (int k = 1;;) {
    if (total - at >= kValueBits) {
      const int32_t known = ac.values[bits_at(reader.data, at) >> (64 - kValueBits)];
      if (known != 0) {
        // A run past the block ends it with the code read and its bits left, as below.
        k += (known >> 8) & 15;
        if (k > 63) {
          at += static_cast<size_t>(known & 15);
          return end(1, false);
        }
        at += static_cast<size_t>((known & 15) + ((known >> 4) & 15));
        zz[k] = static_cast<int16_t>(known >> 16);
        if (k == 63) return end(1, false);
        ++k;
        continue;
      }
    }
    const int rs = unstuffed_symbol(ac, reader.data, total, at, window);
    if (rs == kStopped) return end(0, true);
    if (rs < 0) return end(0, false);
    const int r = rs >> 4, size = rs & 15;
    if (size == 0) {
      if (r != 15 || k + 16 > 64) return end(1, false);  // end of block, or a run past it
      k += 16;
      continue;
    }
    k += r;
    if (k > 63) return end(1, false);
    if (static_cast<size_t>(size) > total - at) return end(0, true);
    zz[k] = signed_value(take_bits(window, at, size), size);
    if (k == 63) return end(1, false);
    ++k;
  }
}

void decode_dc_row(int c, const BYTE* data, size_t size, int16_t predictor_value, BYTE* samples, size_t count) {
  const HuffmanDecodeTable& table = *dc_table_of[c];
  const size_t total = 8 * size;
  size_t at = 0;  // bits taken
  int16_t p = predictor_value;
  size_t x = 0;
  for (; x < count; ++x) {
    if (total - at >= kValueBits) {
      const int32_t known = table.values[bits_at(data, at) >> (64 - kValueBits)];
      if (known != 0) {
        at += static_cast<size_t>(known & 0xFF);
        p = static_cast<int16_t>(p + (known >> 8));
        samples[x] = static_cast<BYTE>(p);
        continue;
      }
    }
    uint64_t window;
    const int bits_size = unstuffed_symbol(table, data, total, at, window);
    if (bits_size == kStopped) break;
    if (bits_size >= 0 && bits_size <= 16) {
      if (static_cast<size_t>(bits_size) > total - at) break;
      p = static_cast<int16_t>(p + signed_value(take_bits(window, at, bits_size), bits_size));
    }
    samples[x] = static_cast<BYTE>(p);
  }
  std::fill(samples + x, samples + count, static_cast<BYTE>(p));
}
