// The Huffman encoder. Must be bit-exact: the writer gathers bits in a 64-bit accumulator and stores four bytes
// at a time, stuffing 0x00 after each 0xFF; a failed window write ends the scan at once.
#include "hcode.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "codebuf.h"
#include "coder.h"
#include "hut.h"
#include "mode.h"

CODER_THREAD_LOCAL uint16_t CodeWord;
CODER_THREAD_LOCAL uint16_t CodeSize;
CODER_THREAD_LOCAL std::vector<BYTE>* huffman_row_bytes = nullptr;

namespace {

// Bits not yet stored, right-aligned; bit_count (0 ... 31 between calls) of them are valid.
CODER_THREAD_LOCAL uint64_t bit_buffer;
CODER_THREAD_LOCAL int bit_count;

WORD store_stuffed(uint8_t byte) {
  if (huffman_row_bytes) {
    huffman_row_bytes->push_back(byte);
    if (byte == 0xFF) huffman_row_bytes->push_back(0x00);
    return 1;
  }
  if (!put_code_byte(byte)) return 0;
  return byte == 0xFF ? put_code_byte(0x00) : 1;
}

// Whether one of the four bytes of w is 0xFF.
bool has_ff_byte(uint32_t w) {
  const uint32_t v = ~w;
  return ((v - 0x01010101u) & ~v & 0x80808080u) != 0;
}

// Four bytes of w, the most significant first, each 0xFF stuffed, at `out`: returns the end.
BYTE* stuff_word(BYTE* out, uint32_t w) {
  if (!has_ff_byte(w)) {
    const uint32_t big_endian = std::endian::native == std::endian::little ? __builtin_bswap32(w) : w;
    std::memcpy(out, &big_endian, 4);
    return out + 4;
  }
  for (int shift = 24; shift >= 0; shift -= 8) {
    *out = static_cast<BYTE>(w >> shift);
    if (*out++ == 0xFF) *out++ = 0x00;
  }
  return out;
}

// Four bytes, the most significant first, each 0xFF stuffed. Kept out of HeldBits::put, which is inlined.
[[gnu::noinline]] WORD store_word(uint32_t w) {
  if (huffman_row_bytes) {
    BYTE bytes[8];
    huffman_row_bytes->insert(huffman_row_bytes->end(), bytes, stuff_word(bytes, w));
    return 1;
  }
  // Room for all four: no window write falls between them.
  if (!has_ff_byte(w) && CodeBufPoint <= kCodeWindow - 4) {
    stuff_word(Codep + CodeBufPoint, w);
    CodeBufPoint = static_cast<WORD>(CodeBufPoint + 4);
    beef = static_cast<BYTE>(w);
    return 1;
  }
  for (int shift = 24; shift >= 0; shift -= 8)
    if (!store_stuffed(static_cast<uint8_t>(w >> shift))) return 0;
  return 1;
}

// A row's stuffed bytes, gathered a few kilobytes at a time before they join its buffer: appending four bytes
// at a time cost as much as coding them.
class RowChunks {
 public:
  explicit RowChunks(std::vector<BYTE>& row) : m_row(row) {}
  ~RowChunks() { flush(); }
  RowChunks(const RowChunks&) = delete;
  RowChunks& operator=(const RowChunks&) = delete;

  WORD operator()(uint32_t w) {
    if (m_end > m_bytes + sizeof m_bytes - 8) flush();
    m_end = stuff_word(m_end, w);
    return 1;
  }

 private:
  void flush() {
    m_row.insert(m_row.end(), m_bytes, m_end);
    m_end = m_bytes;
  }

  std::vector<BYTE>& m_row;
  BYTE m_bytes[4096];
  BYTE* m_end = m_bytes;
};

// The thread-local accumulator held in registers for a run of codes, which loading and storing it for each code
// would cost as much as the coding itself; written back however the run ends.
class HeldBits {
 public:
  HeldBits() : m_buffer(bit_buffer), m_count(bit_count) {}
  ~HeldBits() {
    bit_buffer = m_buffer;
    bit_count = m_count;
  }
  HeldBits(const HeldBits&) = delete;
  HeldBits& operator=(const HeldBits&) = delete;

  // The low `size` bits of `bits` (0 ... 32).
  [[gnu::always_inline]] WORD put(uint64_t bits, int size) {
    m_buffer = (m_buffer << size) | (bits & ((uint64_t{1} << size) - 1u));
    m_count += size;
    if (m_count < 32) return 1;
    m_count -= 32;
    return store_word(static_cast<uint32_t>(m_buffer >> m_count));
  }

 private:
  uint64_t m_buffer;
  int m_count;
};

// The s low bits of v, negative values in their one's complement form (v - 1 + 2^s). Without a branch: the signs
// of coefficients follow no pattern a branch predictor could learn.
uint16_t magnitude_bits(int v, int s) { return static_cast<uint16_t>(v + ((v >> 31) & ((1 << s) - 1))); }

// Bit k set where zz[k] is not zero.
uint64_t nonzero_mask(const int16_t* values) {
#if defined(__SSE2__)
  if (transform_form == TransformForm::Vector) {
    const __m128i zero = _mm_setzero_si128();
    uint64_t mask = 0;
    for (int i = 0; i < 64; i += 16) {
      const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i)), zero);
      const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i + 8)), zero);
      mask |= static_cast<uint64_t>(~_mm_movemask_epi8(_mm_packs_epi16(a, b)) & 0xFFFF) << i;
    }
    return mask;
  }
#endif
  uint64_t mask = 0;
  for (int k = 0; k < 64; ++k) mask |= static_cast<uint64_t>(values[k] != 0) << k;
  return mask;
}

}  // namespace

void reset_bit_writer() {
  bit_buffer = 0;
  bit_count = 0;
}

WORD tran(int size) {
  HeldBits out;
  return out.put(CodeWord, size);
}

WORD ajust_byte() {
  int left = bit_count;
  bit_count = 0;
  for (; left >= 8; left -= 8)
    if (!store_stuffed(static_cast<uint8_t>(bit_buffer >> (left - 8)))) return 0;
  return left == 0 ? 1 : store_stuffed(static_cast<uint8_t>(bit_buffer << (8 - left)));
}

namespace {

// The difference of a block's DC value from component c's predictor, which then takes the value.
[[gnu::always_inline]] inline WORD put_dc(HeldBits& out, int c, int16_t value) {
  int16_t& p = predictor(c);
  const int diff = static_cast<int16_t>(value - p);
  p = value;
  const int s = category(diff < 0 ? -diff : diff);
  const uint16_t* codes = c == 0 ? dc_ehufco : Colordc_ehufco;
  const uint8_t* sizes = c == 0 ? dc_ehufsi : Colordc_ehufsi;
  return out.put(static_cast<uint64_t>(codes[s]) << s | magnitude_bits(diff, s), sizes[s] + s);
}

// The AC coefficients of a block in zig-zag order. Only the non-zero ones are visited; a run before one longer
// than 15 takes ZRL codes first, and the block ends with EOB unless its last coefficient is non-zero.
[[gnu::always_inline]] inline WORD put_ac(HeldBits& out, int c, const int16_t* block) {
  const uint16_t* codes = c == 0 ? ac_ehufco : Colorac_ehufco;
  const uint8_t* sizes = c == 0 ? ac_ehufsi : Colorac_ehufsi;
  uint64_t mask = nonzero_mask(block) & ~uint64_t{1};
  int last = 0;
  while (mask) {
    const int k = std::countr_zero(mask);
    mask &= mask - 1;
    int r = k - last - 1;
    last = k;
    for (; r > 15; r -= 16)
      if (!out.put(codes[0xF0], sizes[0xF0])) return 0;
    const int v = block[k];
    const int s = category(v < 0 ? -v : v);
    const int symbol = (16 * r + s) & 0xFF;
    // The code and its magnitude bits together: at most 16 + 16 bits.
    if (!out.put(static_cast<uint64_t>(codes[symbol]) << s | magnitude_bits(v, s), sizes[symbol] + s)) return 0;
  }
  return last == 63 ? 1 : out.put(codes[0x00], sizes[0x00]);
}

}  // namespace

WORD encode_dc(int c) {
  HeldBits out;
  return put_dc(out, c, zz[0]);
}

namespace {

// A difference's code and magnitude bits as one field of at most 16 + 16 bits, with its size in the low 6 bits.
uint64_t field_of(const uint16_t* codes, const uint8_t* sizes, int diff) {
  const int s = std::bit_width(static_cast<unsigned>(diff < 0 ? -diff : diff));
  const int size = sizes[s] + s;
  const uint64_t bits = (static_cast<uint64_t>(codes[s]) << s | magnitude_bits(diff, s)) & ((uint64_t{1} << size) - 1u);
  return bits << 6 | static_cast<uint64_t>(size);
}

// The fields of every difference between two samples, -255 ... 255, for the DC table they were made from: a row
// is coded with one lookup per sample, and the fields are made again only when the table has changed.
struct DifferenceFields {
  uint16_t codes[17] = {};
  uint8_t sizes[17] = {};
  bool made = false;
  uint64_t at[511];

  const uint64_t* of(const uint16_t* table_codes, const uint8_t* table_sizes) {
    if (!made || std::memcmp(codes, table_codes, sizeof codes) != 0 || std::memcmp(sizes, table_sizes, sizeof sizes) != 0) {
      std::memcpy(codes, table_codes, sizeof codes);
      std::memcpy(sizes, table_sizes, sizeof sizes);
      for (int diff = -255; diff <= 255; ++diff) at[diff + 255] = field_of(codes, sizes, diff);
      made = true;
    }
    return at;
  }
};
CODER_THREAD_LOCAL DifferenceFields luminance_fields, chrominance_fields;

// encode_dc_row into `store`, which takes four bytes at a time.
template <class StoreWord>
WORD code_dc_row(int c, const BYTE* samples, size_t count, StoreWord&& store) {
  const uint16_t* codes = c == 0 ? dc_ehufco : Colordc_ehufco;
  const uint8_t* sizes = c == 0 ? dc_ehufsi : Colordc_ehufsi;
  const uint64_t* fields = (c == 0 ? luminance_fields : chrominance_fields).of(codes, sizes);
  // The accumulator held in registers as HeldBits holds it, its words going to `store`.
  uint64_t buffer = bit_buffer;
  int held = bit_count;
  WORD ok = 1;
  auto put = [&](uint64_t field) {
    const int size = static_cast<int>(field & 63);
    buffer = buffer << size | field >> 6;
    held += size;
    if (held >= 32) {
      held -= 32;
      ok = store(static_cast<uint32_t>(buffer >> held));
    }
  };
  int16_t& p = predictor(c);
  size_t x = 0;
  if (count > 0) {
    put(field_of(codes, sizes, static_cast<int16_t>(samples[0] - p)));
    x = 1;
  }
  for (; x < count && ok; ++x) put(fields[samples[x] - samples[x - 1] + 255]);
  if (x > 0) p = samples[x - 1];
  bit_buffer = buffer;
  bit_count = held;
  return ok;
}

}  // namespace

WORD encode_dc_row(int c, const BYTE* samples, size_t count) {
  if (!huffman_row_bytes) return code_dc_row(c, samples, count, store_word);
  return code_dc_row(c, samples, count, RowChunks(*huffman_row_bytes));
}

WORD encode_ac(int c) {
  HeldBits out;
  return put_ac(out, c, zz);
}

// The blocks are coded where they lie, with the accumulator held for the whole MCU.
WORD EncodeMDU(const int16_t* blocks, int ny, int nu, int nv) {
  const int counts[3] = {ny, nu, nv};
  HeldBits out;
  for (int c = 0; c < 3; ++c) {
    for (int b = 0; b < counts[c]; ++b, blocks += 64) {
      if (!put_dc(out, c, blocks[0]) || !put_ac(out, c, blocks)) return 0;
    }
  }
  return 1;
}
