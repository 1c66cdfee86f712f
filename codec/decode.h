// The Huffman decoder: the bit reader with stuffing and marker detection, symbol decoding and the block decoders.
// A marker is never read past: once met, the reader answers every call by finding it again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hut.h"
#include "windows.h"

extern int16_t ByteCnt;  // bits left in beef; 0 makes the reader fetch the next byte

// The next data bit; at a marker it returns 0, sets markersign to 'y' and leaves CodeBufPoint on the 0xFF.
int nextbit();
// s bits, most significant first (what has been read when a marker interrupts).
int receive(int s);
// The signed value of an s-bit magnitude field.
int16_t extend(int v, int s);
// The next symbol by the given decoder table, or -1 when a marker or an invalid code ends the block; reads bit by
// bit and is the rule the lookup below must answer exactly like.
int decode(int ml, const int16_t* mincode, const int16_t* maxcode, const int16_t* valptr, const uint8_t* hval);
// The same answer and reader state as decode, through the table's lookup when the next bits are plain data.
int decode_symbol(const HuffmanDecodeTable& table);
// Fills table.lookup-sized `lookup` from the table's code arrays.
void build_decode_lookup(const HuffmanDecodeTable& table, uint16_t* lookup);
// Fills table.values-sized `values` from the table's lookup, as a DC or an AC table.
void build_value_lookup(const HuffmanDecodeTable& table, bool dc, int32_t* values);
// One block of component c (0-2, by the tables select_decoder_tables gave it) into zz. Each returns 1, or 0 when
// the block was given up (a marker or an invalid code); a block given up keeps the predictor as its DC value and
// zeros elsewhere from that point.
int decode_dc(int c);
int decode_ac(int c);
int decode_block(int c);

// A reader of one restart interval's bytes (from copy_interval) with a state of its own, for a worker thread.
struct IntervalReader {
  const BYTE* bytes;
  size_t point = 0;  // the next byte to read; it stops on the interval's marker
  BYTE beef = 0;
  int16_t left = 0;  // bits left in beef
  char marker = 'n';
};
// decode_dc, decode_symbol and receive from the interval's bytes, with the interval reader's state and this
// thread's zz and predictors.
int decode_dc(IntervalReader& reader, int c);
int decode_symbol(IntervalReader& reader, const HuffmanDecodeTable& table);
int receive(IntervalReader& reader, int s);

// Copies the coded bytes from CodeBufPoint up to the next marker into `bytes` and returns where the marker stands
// in them; the marker and one byte more follow, so that a reader stops there. The window is refilled where the
// reader would refill it and CodeBufPoint is left on the marker, as the reader leaves it after the interval.
size_t copy_interval(std::vector<BYTE>& bytes);

// Takes the stuffed 0x00 after each data 0xFF and the marker out of an interval copy_interval gave, whose marker
// stands at `marker`: returns how many data bytes `bytes` holds; eight zero bytes follow them, so that a reader
// may load a whole word anywhere in the data.
size_t unstuff_interval(std::vector<BYTE>& bytes, size_t marker);

// A reader of an unstuffed interval, a word at a time, for a worker thread.
struct UnstuffedReader {
  const BYTE* data;
  size_t size;  // data bytes
  size_t at = 0;  // bits taken
  bool stopped = false;  // a read ran past the data, as the window's reader stops on the marker
  // Whether the reader stands on the marker, as the window's reader does after a regular interval.
  bool on_marker() const { return stopped || (at + 7) / 8 == size; }
};
// decode_block from the interval, with this thread's zz and predictors: the same blocks as from the window.
int decode_block(UnstuffedReader& reader, int c);

// Decodes `count` samples of component c, each a DC difference from the one before and the first from
// `predictor_value`, from `size` bytes of an interval unstuffed by unstuff_interval: the samples decode_dc
// gives from the window. Where the data runs out, that sample and the rest keep the last value, as at a marker.
void decode_dc_row(int c, const BYTE* data, size_t size, int16_t predictor_value, BYTE* samples, size_t count);