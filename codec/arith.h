// The adaptive binary arithmetic coder (the QM engine) with its one shared probability state, and the coding of
// values, DC differences and AC coefficients with it. The state is part of the file format: it must be bit-exact.
#pragma once

#include <cstdint>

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

// The registers of the engine; one coder works at a time.
namespace qm {
extern uint32_t a;          // interval, 0x8000 or above between decisions
extern uint32_t c;          // code register
extern uint8_t ct;          // shifts before the next byte leaves (encoder) or must enter (decoder)
extern uint8_t sc;          // encoder: stacked 0xFF bytes not yet output
extern uint8_t mps;         // the more probable symbol
extern uint8_t IndexCount;  // the current row of eem
extern uint16_t Qe;         // the current LPS estimate
extern uint8_t d;           // decoder: the decision just decoded
extern int16_t diff;        // decoder: the last DC difference
}  // namespace qm

// Encoder. Each returns nonzero, or 0 when a window write failed (its message has been shown).
void initenc();
WORD code_0();
WORD code_1();
WORD encode_c(int16_t cd);
WORD encode_a_dc(int mode);
WORD encode_a_ac();
WORD flush();
WORD A_EncodeMDU(const int16_t* blocks, int ny, int nu, int nv);

// Decoder.
void initdec();
int decoding();  // also left in qm::d
int16_t decode_c();
void decode_dc_diff(int mode);
void decode_ac_coefficients();
void a_decode_block(int component);
