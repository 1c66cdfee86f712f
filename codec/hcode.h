// The Huffman encoder: the bit writer with 0xFF stuffing, interval padding, and the DC/AC coding of one block.
// Output must be bit-exact: every data 0xFF is followed by 0x00, and an interval ends on a byte padded with 0 bits.
#pragma once

#include <bit>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "threads.h"
#include "windows.h"

// The writer's state belongs to each thread, so that restart intervals can be coded side by side.
extern CODER_THREAD_LOCAL uint16_t CodeWord;  // operand of tran: the bits, right-aligned
extern CODER_THREAD_LOCAL uint16_t CodeSize;
// While set, this thread's coded bytes (stuffed) go here instead of into the code buffer.
extern CODER_THREAD_LOCAL std::vector<BYTE>* huffman_row_bytes;

// Empties the bit accumulator at the start of a restart interval.
void reset_bit_writer();

// The magnitude category: the number of significant bits of v (v >= 0).
inline int category(unsigned v) { return static_cast<int>(std::bit_width(v)); }

// Appends the low `size` bits of CodeWord (0 ... 16); 0 when a window write failed.
WORD tran(int size);
// Stores the bits still held at the end of a restart interval, the last byte completed with 0 bits.
WORD ajust_byte();
// Codes zz[0] as a DC difference of component c, then zz[1 ... 63].
WORD encode_dc(int c);
WORD encode_ac(int c);
// Codes `count` samples as DC differences of component c, each from the one before, the first from the predictor,
// which is left at the last sample; 0 when a window write failed.
WORD encode_dc_row(int c, const BYTE* samples, size_t count);
// Codes ny blocks of component 0, nu of component 1 and nv of component 2, 64 zig-zag values each.
WORD EncodeMDU(const int16_t* blocks, int ny, int nu, int nv);
