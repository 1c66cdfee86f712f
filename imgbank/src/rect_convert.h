// Row conversions between the stored pixels of a picture and the four caller formats of rectangle transfer.
// Pure functions over one row; each writes exactly the bytes of its side of the row and never more.
#pragma once

#include "imgbank.h"

enum class Conversion {
  Unsupported,
  Copy,          // the bytes as stored
  Bits,          // 1 bit per pixel, realigned to the caller row's first bit
  BitBytes,      // 1 bit per pixel ↔ one byte 0/1
  GrayNibbles,   // 4-bit gray, two pixels per caller byte
  GrayLow,       // 4-bit gray, one sample 0..15 per caller byte
  Nibbles,       // 4-bit colour index, two pixels per caller byte
  Widen,         // 4-bit colour index ↔ one byte scaled to 0..255
  SampleBits,    // 12..18-bit colour, 3 × b bits per pixel as a bit stream
  SampleBytes,   // 12..18-bit colour, one byte per sample at b bits
};

struct RowPlan {
  Conversion conversion;
  int depth;     // wiFilebpp with 2 taken as 4
  int bits;      // bits per sample for depths 12..18, else 0
};

// False when the depth is not one of 1, 2, 4, 8, 12, 15, 16, 18, 24; plan.conversion tells whether the mode is.
bool rect_plan(WORD filebpp, bool gray, WORD mode, RowPlan& plan);

// Bytes of a caller row before its fill bytes.
DWORD rect_caller_row(const RowPlan& plan, DWORD width);
// Stored bytes spanned by `width` pixels from pixel `left` (which starts at bit left mod 8 for depth 1).
DWORD rect_stored_span(const RowPlan& plan, DWORD left, DWORD width);
// True when writing stores the caller's bytes unchanged, so no stored bytes need reading first.
bool rect_writes_whole_bytes(const RowPlan& plan);

struct LevelTables {
  BYTE reduce[256];  // 0..255 → 0..2^b - 1
  BYTE expand[256];  // 0..2^b - 1 → 0..255; values above the range saturate
};
void rect_build_levels(int bits, LevelTables& tables);

// stored: the row's bytes from its first stored byte (with 8 readable bytes of slack behind the span).
void rect_read_row(const RowPlan& plan, const LevelTables& levels, const BYTE* stored, DWORD left, DWORD width,
                   BYTE* caller);
// stored holds the row's current bytes and receives the changed pixels; mask (or null) gives one byte per pixel.
void rect_write_row(const RowPlan& plan, const LevelTables& levels, const BYTE* caller, const BYTE* mask, DWORD left,
                    DWORD width, BYTE* stored);
