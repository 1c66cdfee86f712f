// The QM arithmetic coder with one adaptive state for every decision of a segment. Must be bit-exact: register
// widths, carry handling, stuffing and the final-byte rules all shape the file.
#include "arith.h"

#include <cstring>

#include "codebuf.h"
#include "JPEG.h"
#include "coder.h"
#include "message.h"

// The probability estimation table: Qe, next row after an LPS, next row after an MPS, MPS switch.
const Qveem eem[113] = {
    {0, 0x5A1D, 1, 1, 1},     {1, 0x2586, 14, 2, 0},    {2, 0x1114, 16, 3, 0},    {3, 0x080B, 18, 4, 0},
    {4, 0x03D8, 20, 5, 0},    {5, 0x01DA, 23, 6, 0},    {6, 0x00E5, 25, 7, 0},    {7, 0x006F, 28, 8, 0},
    {8, 0x0036, 30, 9, 0},    {9, 0x001A, 33, 10, 0},   {10, 0x000D, 35, 11, 0},  {11, 0x0006, 9, 12, 0},
    {12, 0x0003, 10, 13, 0},  {13, 0x0001, 12, 13, 0},  {14, 0x5A7F, 15, 15, 1},  {15, 0x3F25, 36, 16, 0},
    {16, 0x2CF2, 38, 17, 0},  {17, 0x207C, 39, 18, 0},  {18, 0x17B9, 40, 19, 0},  {19, 0x1182, 42, 20, 0},
    {20, 0x0CEF, 43, 21, 0},  {21, 0x09A1, 45, 22, 0},  {22, 0x072F, 46, 23, 0},  {23, 0x055C, 48, 24, 0},
    {24, 0x0406, 49, 25, 0},  {25, 0x0303, 51, 26, 0},  {26, 0x0240, 52, 27, 0},  {27, 0x01B1, 54, 28, 0},
    {28, 0x0144, 56, 29, 0},  {29, 0x00F5, 57, 30, 0},  {30, 0x00B7, 59, 31, 0},  {31, 0x008A, 60, 32, 0},
    {32, 0x0068, 62, 33, 0},  {33, 0x004E, 63, 34, 0},  {34, 0x003B, 32, 35, 0},  {35, 0x002C, 33, 9, 0},
    {36, 0x5AE1, 37, 37, 1},  {37, 0x484C, 64, 38, 0},  {38, 0x3A0D, 65, 39, 0},  {39, 0x2EF1, 67, 40, 0},
    {40, 0x261F, 68, 41, 0},  {41, 0x1F33, 69, 42, 0},  {42, 0x19A8, 70, 43, 0},  {43, 0x1518, 72, 44, 0},
    {44, 0x1177, 73, 45, 0},  {45, 0x0E74, 74, 46, 0},  {46, 0x0BFB, 75, 47, 0},  {47, 0x09F8, 77, 48, 0},
    {48, 0x0861, 78, 49, 0},  {49, 0x0706, 79, 50, 0},  {50, 0x05CD, 48, 51, 0},  {51, 0x04DE, 50, 52, 0},
    {52, 0x040F, 50, 53, 0},  {53, 0x0363, 51, 54, 0},  {54, 0x02D4, 52, 55, 0},  {55, 0x025C, 53, 56, 0},
    {56, 0x01F8, 54, 57, 0},  {57, 0x01A4, 55, 58, 0},  {58, 0x0160, 56, 59, 0},  {59, 0x0125, 57, 60, 0},
    {60, 0x00F6, 58, 61, 0},  {61, 0x00CB, 59, 62, 0},  {62, 0x00AB, 61, 63, 0},  {63, 0x008F, 61, 32, 0},
    {64, 0x5B12, 65, 65, 1},  {65, 0x4D04, 80, 66, 0},  {66, 0x412C, 81, 67, 0},  {67, 0x37D8, 82, 68, 0},
    {68, 0x2FE8, 83, 69, 0},  {69, 0x293C, 84, 70, 0},  {70, 0x2379, 86, 71, 0},  {71, 0x1EDF, 87, 72, 0},
    {72, 0x1AA9, 87, 73, 0},  {73, 0x174E, 72, 74, 0},  {74, 0x1424, 72, 75, 0},  {75, 0x119C, 74, 76, 0},
    {76, 0x0F6B, 74, 77, 0},  {77, 0x0D51, 75, 78, 0},  {78, 0x0BB6, 77, 79, 0},  {79, 0x0A40, 77, 48, 0},
    {80, 0x5832, 80, 81, 1},  {81, 0x4D1C, 88, 82, 0},  {82, 0x438E, 89, 83, 0},  {83, 0x3BDD, 90, 84, 0},
    {84, 0x34EE, 91, 85, 0},  {85, 0x2EAE, 92, 86, 0},  {86, 0x299A, 93, 87, 0},  {87, 0x2516, 86, 71, 0},
    {88, 0x5570, 88, 89, 1},  {89, 0x4CA9, 95, 90, 0},  {90, 0x44D9, 96, 91, 0},  {91, 0x3E22, 97, 92, 0},
    {92, 0x3824, 99, 93, 0},  {93, 0x32B4, 99, 94, 0},  {94, 0x2E17, 93, 86, 0},  {95, 0x56A8, 95, 96, 1},
    {96, 0x4F46, 101, 97, 0}, {97, 0x47E5, 102, 98, 0}, {98, 0x41CF, 103, 99, 0}, {99, 0x3C3D, 104, 100, 0},
    {100, 0x375E, 99, 93, 0}, {101, 0x5231, 105, 102, 0}, {102, 0x4C0F, 106, 103, 0}, {103, 0x4639, 107, 104, 0},
    {104, 0x415E, 103, 99, 0}, {105, 0x5627, 105, 106, 1}, {106, 0x50E7, 108, 107, 0}, {107, 0x4B85, 109, 103, 0},
    {108, 0x5597, 110, 109, 0}, {109, 0x504F, 111, 107, 0}, {110, 0x5A10, 110, 111, 1}, {111, 0x5522, 112, 109, 0},
    {112, 0x59EB, 112, 111, 1},
};

namespace qm {
CODER_THREAD_LOCAL uint32_t a;
CODER_THREAD_LOCAL uint32_t c;
CODER_THREAD_LOCAL uint8_t ct;
CODER_THREAD_LOCAL uint8_t sc;
CODER_THREAD_LOCAL uint8_t mps;
CODER_THREAD_LOCAL uint8_t IndexCount;
CODER_THREAD_LOCAL uint16_t Qe;
CODER_THREAD_LOCAL uint8_t d;
CODER_THREAD_LOCAL int16_t diff;
}  // namespace qm

using namespace qm;

CODER_THREAD_LOCAL std::vector<BYTE>* arith_row_bytes = nullptr;
CODER_THREAD_LOCAL ArithInterval* arith_interval = nullptr;

namespace {

// Where the current segment's bytes begin, so that dropping its final zeros never reaches into the scan header
// or an earlier segment. A window write since initenc moves the start to the window's beginning.
WORD segment_start;
DWORD segment_written;

void reset_state() {
  mps = 0;
  IndexCount = 0;
  Qe = eem[0].Qe_value;
}

// The estimate's next row after an MPS or an LPS, on the engine's registers or on a decoder's copies of them.
void move_after_mps(uint8_t& index, uint16_t& qe) {
  index = eem[index].Next_index_mps;
  qe = eem[index].Qe_value;
}

void move_after_lps(uint8_t& index, uint16_t& qe, uint8_t& more_probable) {
  if (eem[index].Switch_mps == 1) more_probable = static_cast<uint8_t>(1 - more_probable);
  index = eem[index].Next_index_lps;
  qe = eem[index].Qe_value;
}

// ---- Encoder ------------------------------------------------------------------------------------------
WORD store(uint8_t byte) {
  if (!arith_row_bytes) return put_code_byte(byte);
  arith_row_bytes->push_back(byte);
  return 1;
}

WORD store_and_stuff(uint8_t byte) { return store(byte) && (byte != 0xFF || store(0x00)); }

// A carry goes into the byte stored last; the window is written only when the next byte arrives, so that byte
// is always still in the buffer. (No carry comes before a segment's first byte: its code never reaches 1.0.)
WORD carry_into_last_byte() {
  BYTE* last = nullptr;
  if (arith_row_bytes) {
    if (!arith_row_bytes->empty()) last = &arith_row_bytes->back();
  } else if (CodeBufPoint) {
    last = &Codep[CodeBufPoint - 1];
  }
  return !last || ++*last != 0xFF || store(0x00);
}

WORD output_stacked(bool as_zeros) {
  for (; sc; --sc) {
    if (as_zeros) {
      if (!store(0x00)) return 0;
    } else if (!store(0xFF) || !store(0x00)) {
      return 0;
    }
  }
  return 1;
}

WORD byte_out() {
  const uint32_t t = c >> 19;
  WORD ok = 1;
  if (t > 0xFF) {
    ok = carry_into_last_byte() && output_stacked(true) && store_and_stuff(static_cast<uint8_t>(t));
  } else if (t == 0xFF) {
    ++sc;
  } else {
    ok = output_stacked(false) && store_and_stuff(static_cast<uint8_t>(t));
  }
  c &= 0x7FFFF;
  ct = 8;
  return ok;
}

// The engine's registers copied into locals while a value or a block is coded, and written back after: each
// decision then works in registers.
class LocalRegisters {
 public:
  LocalRegisters() : m_a(a), m_c(c), m_ct(ct), m_mps(mps), m_index(IndexCount), m_qe(Qe) {}
  ~LocalRegisters() {
    a = m_a;
    c = m_c;
    ct = m_ct;
    mps = m_mps;
    IndexCount = m_index;
    Qe = m_qe;
  }
  LocalRegisters(const LocalRegisters&) = delete;
  LocalRegisters& operator=(const LocalRegisters&) = delete;

 protected:
  uint32_t m_a, m_c;
  uint8_t m_ct, m_mps, m_index;
  uint16_t m_qe;
};

class Encoder : LocalRegisters {
 public:
  // Most decisions are an MPS that needs no renormalisation: that much is inlined.
  [[gnu::always_inline]] WORD decision(int bit) {
    m_a -= m_qe;
    if (bit == m_mps && m_a >= 0x8000) return 1;
    return renormalising_decision(bit);
  }

  // Its sign, its magnitude category in unary, then the bits below the top one.
  WORD value(int16_t cd) {
    const int sz = (cd < 0 ? -cd : cd) - 1;
    if (!decision(cd < 0)) return 0;
    int m = 1;
    for (; sz >= m; m <<= 1)
      if (!decision(1)) return 0;
    if (!decision(0)) return 0;
    for (m >>= 1; m / 2 != 0;) {
      m /= 2;
      if (!decision((sz & m) != 0)) return 0;
    }
    return 1;
  }

 private:
  // The rest of a decision: the exchange when the MPS interval is the smaller, the estimate's step, and the
  // shifts (with the bytes they let out) back to a of 0x8000 or above.
  [[gnu::noinline]] WORD renormalising_decision(int bit) {
    if (bit == m_mps) {
      if (m_a < m_qe) {
        m_c += m_a;
        m_a = m_qe;
      }
      move_after_mps(m_index, m_qe);
    } else {
      if (m_a >= m_qe) {
        m_c += m_a;
        m_a = m_qe;
      }
      move_after_lps(m_index, m_qe, m_mps);
    }
    while (m_a < 0x8000) {
      m_a <<= 1;
      m_c <<= 1;
      if (--m_ct == 0) {
        c = m_c;
        const WORD ok = byte_out();
        m_c = c;
        m_ct = ct;
        if (!ok) return 0;
      }
    }
    return 1;
  }
};

void discard_final_zeros() {
  const WORD start = ComSize == segment_written ? segment_start : 0;
  while (CodeBufPoint > start && Codep[CodeBufPoint - 1] == 0x00) --CodeBufPoint;
}

WORD end_segment() {
  discard_final_zeros();
  // The 0xFF may already be in the file when its stuffed zero was the first byte of a new window.
  if (byte_before_point() == 0xFF) return put_code_byte(0x00);
  return 1;
}

// ---- Decoder ------------------------------------------------------------------------------------------
void unstuff_0() {
  if (Codep[CodeBufPoint] == 0x00) {
    c |= 0xFF00;
    if (++CodeBufPoint >= kCodeWindow) data_get();
  } else {
    // resync: stand on the marker's 0xFF and feed zeros from now on.
    markersign = 'y';
    --CodeBufPoint;
    c &= 0xFFFF0000;
  }
}

// byte_in from an interval copied out of the window: the marker behind it stops the decoder as in the window.
void interval_byte_in() {
  ArithInterval& in = *arith_interval;
  const BYTE byte = in.bytes[in.point++];
  if (byte != 0xFF) {
    c += static_cast<uint32_t>(byte) << 8;
  } else if (in.bytes[in.point] == 0x00) {
    c |= 0xFF00;
    ++in.point;
  } else {
    markersign = 'y';
    --in.point;
    c &= 0xFFFF0000;
  }
  ct = 8;
}

void byte_in() {
  if (arith_interval) return interval_byte_in();
  if (CodeBufPoint >= kCodeWindow) data_get();
  const BYTE byte = Codep[CodeBufPoint++];
  beef = byte;
  if (CodeBufPoint >= kCodeWindow) {
    // A 0xFF that ends the window is kept in front of the new one, so that a marker can be left standing on it.
    if (byte == 0xFF) {
      refill_code_window(kCodeWindow - 1);
      CodeBufPoint = 1;
    } else {
      data_get();
    }
  }
  if (byte == 0xFF)
    unstuff_0();
  else
    c += static_cast<uint32_t>(byte) << 8;
  ct = 8;
}

class Decoder : LocalRegisters {
 public:
  Decoder() : m_d(d) {}
  ~Decoder() { d = m_d; }

  // Most decisions are an MPS that needs no renormalisation: that much is inlined.
  [[gnu::always_inline]] int decision() {
    m_a -= m_qe;
    const uint32_t x = m_c >> 16;
    if (x < m_a && m_a >= 0x8000) return m_d = m_mps;
    return renormalising_decision(x);
  }

  // A value coded by encode_c: its sign, its magnitude category in unary, then the bits below the top one.
  int16_t value() {
    const int sign = decision();
    // A valid value has at most 15 category decisions of 1; corrupt data must not run on for ever.
    int m = 1;
    while (m < 0x10000 && decision() == 1) m <<= 1;
    m >>= 1;
    int s = m;
    while (m / 2 != 0) {
      m /= 2;
      if (decision() == 1) s |= m;
    }
    const int v = s + 1;
    return static_cast<int16_t>(sign ? -v : v);
  }

 private:
  void after_mps() { move_after_mps(m_index, m_qe); }
  void after_lps() { move_after_lps(m_index, m_qe, m_mps); }

  // The rest of a decision once a has fallen below 0x8000.
  [[gnu::noinline]] int renormalising_decision(uint32_t x) {
    if (x < m_a) {
      // The MPS interval has become the smaller: exchange.
      if (m_a < m_qe) {
        m_d = static_cast<uint8_t>(1 - m_mps);
        after_lps();
      } else {
        m_d = m_mps;
        after_mps();
      }
    } else {
      m_c = ((x - m_a) << 16) | (m_c & 0xFFFF);
      const uint16_t qe = m_qe;
      if (m_a < qe) {
        m_d = m_mps;
        after_mps();
      } else {
        m_d = static_cast<uint8_t>(1 - m_mps);
        after_lps();
      }
      m_a = qe;
    }
    renormalise();
    return m_d;
  }

  void renormalise() {
    do {
      if (m_ct == 0) {
        if (markersign == 'n') {
          c = m_c;
          byte_in();
          m_c = c;
          m_ct = ct;
        } else if (markersign == 'y') {
          m_c &= 0xFFFF0000;
        } else {
          MPError(10025, JIfo.Name);
        }
      }
      m_a <<= 1;
      m_c <<= 1;
      --m_ct;
    } while (m_a < 0x8000);
  }

  uint8_t m_d;
};

}  // namespace

// ---- Encoder interface ------------------------------------------------------------------------------------
void initenc() {
  sc = 0;
  a = 0x10000;
  c = 0;
  ct = 11;
  reset_state();
  if (arith_row_bytes) return;
  segment_start = CodeBufPoint;
  segment_written = ComSize;
}

WORD code_0() { return Encoder().decision(0); }
WORD code_1() { return Encoder().decision(1); }

WORD encode_c(int16_t cd) { return Encoder().value(cd); }

WORD encode_a_dc(int mode) {
  int16_t& p = predictor(mode);
  const int16_t difference = static_cast<int16_t>(zz[0] - p);
  p = zz[0];
  Encoder encoder;
  if (difference == 0) return encoder.decision(0);
  return encoder.decision(1) && encoder.value(difference);
}

WORD encode_a_ac() {
  Encoder encoder;
  for (int k = 1;;) {
    if (!encoder.decision(0)) return 0;  // end of block: never
    for (; zz[k] == 0; ++k) {
      if (!encoder.decision(0)) return 0;
      if (k == 63) return 1;
    }
    if (!encoder.decision(1) || !encoder.value(zz[k])) return 0;
    if (k == 63) return 1;
    ++k;
  }
}

WORD flush() {
  uint32_t t = (c + a - 1) & 0xFFFF0000;
  if (t < c) t += 0x8000;
  c = t << ct;
  ct = 0;
  WORD ok;
  if (c >= 0x08000000) {
    ok = carry_into_last_byte();
    if (ok && c != 0x08000000) ok = output_stacked(true) && store_and_stuff(static_cast<uint8_t>(c >> 19));
  } else {
    ok = output_stacked(false);
    if (ok && c != 0) ok = store_and_stuff(static_cast<uint8_t>(c >> 19));
  }
  c &= 0x7FFFF;
  if (ok && c != 0) ok = store_and_stuff(static_cast<uint8_t>(c >> 11));
  if (!ok) return 0;
  return arith_row_bytes ? 1 : end_segment();
}

WORD A_EncodeMDU(const int16_t* blocks, int ny, int nu, int nv) {
  const int counts[3] = {ny, nu, nv};
  for (int component = 0; component < 3; ++component) {
    for (int b = 0; b < counts[component]; ++b, blocks += 64) {
      std::memcpy(zz, blocks, sizeof zz);
      if (!encode_a_dc(component) || !encode_a_ac()) return 0;
    }
  }
  return 1;
}

WORD put_arith_segment(const std::vector<BYTE>& bytes) {
  segment_start = CodeBufPoint;
  segment_written = ComSize;
  return put_code_bytes(bytes.data(), bytes.size()) && end_segment();
}

// ---- Decoder interface ------------------------------------------------------------------------------------
void initdec() {
  reset_state();
  markersign = 'n';
  a = 0x10000;
  c = 0;
  byte_in();
  c <<= 8;
  byte_in();
  c <<= 8;
  ct = 0;
}

int decoding() { return Decoder().decision(); }

int16_t decode_c() { return Decoder().value(); }

void decode_dc_diff(int mode) {
  {
    Decoder decoder;
    diff = decoder.decision() == 1 ? decoder.value() : 0;
  }
  int16_t& p = predictor(mode);
  p = static_cast<int16_t>(p + diff);
  zz[0] = p;
}

void decode_ac_coefficients() {
  std::memset(zz + 1, 0, 63 * sizeof zz[0]);
  Decoder decoder;
  for (int k = 1;;) {
    if (decoder.decision() == 1) return;  // end of block
    for (; decoder.decision() == 0; ++k)
      if (k == 63) return;
    zz[k] = decoder.value();
    if (k == 63) return;
    ++k;
  }
}

void a_decode_block(int component) {
  decode_dc_diff(component);
  decode_ac_coefficients();
}
