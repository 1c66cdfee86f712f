// The adaptive binary arithmetic coder (the QM engine) with its one shared probability state, and the coding of
// values, DC differences and AC coefficients with it. The state is part of the file format: it must be bit-exact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "threads.h"
#include "windows.h"

// One row of the probability estimation table.
struct Qveem {
  uint8_t index;
  uint16_t Qe_value;
  uint8_t Next_index_lps;
  uint8_t Next_index_mps;
  uint8_t Switch_mps;  // 1: the sense of the MPS is exchanged on an LPS
};

extern const Qveem eem[113];

// The registers of the engine, one set per thread.
namespace qm {
extern CODER_THREAD_LOCAL uint32_t a;          // interval, 0x8000 or above between decisions
extern CODER_THREAD_LOCAL uint32_t c;          // code register
extern CODER_THREAD_LOCAL uint8_t ct;          // shifts before the next byte leaves (encoder) or must enter (decoder)
extern CODER_THREAD_LOCAL uint8_t sc;          // encoder: stacked 0xFF bytes not yet output
extern CODER_THREAD_LOCAL uint8_t mps;         // the more probable symbol
extern CODER_THREAD_LOCAL uint8_t IndexCount;  // the current row of eem
extern CODER_THREAD_LOCAL uint16_t Qe;         // the current LPS estimate
extern CODER_THREAD_LOCAL uint8_t d;           // decoder: the decision just decoded
extern CODER_THREAD_LOCAL int16_t diff;        // decoder: the last DC difference
}  // namespace qm

// Encoder. Each returns nonzero, or 0 when a window write failed (its message has been shown).
// While arith_row_bytes is set, this thread codes one segment into that buffer instead of the code buffer, and
// flush leaves the segment's end to put_arith_segment.
extern CODER_THREAD_LOCAL std::vector<BYTE>* arith_row_bytes;
void initenc();
WORD code_0();
WORD code_1();
WORD encode_c(int16_t cd);
WORD encode_a_dc(int mode);
WORD encode_a_ac();
WORD flush();
WORD A_EncodeMDU(const int16_t* blocks, int ny, int nu, int nv);
// Stores a segment coded into a row buffer, ending it exactly as flush ends a segment coded in place.
WORD put_arith_segment(const std::vector<BYTE>& bytes);

// Decoder. While arith_interval is set, this thread decodes that interval's bytes (from copy_interval, its marker
// behind them) instead of the window's.
struct ArithInterval {
  const BYTE* bytes;
  size_t point = 0;  // the next byte to read; it stops on the interval's marker
};
extern CODER_THREAD_LOCAL ArithInterval* arith_interval;
void initdec();
int decoding();  // also left in qm::d
int16_t decode_c();
void decode_dc_diff(int mode);
void decode_ac_coefficients();
void a_decode_block(int component);
