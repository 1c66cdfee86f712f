// Row conversions of rectangle transfer, one case per stored depth, gray flag and caller mode.
// Level tables are plain truncating divisions, as stored pictures have always been scaled; they are not inverses.
#include "rect_convert.h"

#include <cstring>

namespace {

bool masked_out(const BYTE* mask, DWORD pixel) { return mask && mask[pixel] == 0; }

// Bit 0 is the top bit of byte 0, so bit 10 is read from byte 1 shifted right by 5.
BYTE bit_at(const BYTE* bytes, DWORD bit) { return (bytes[bit / 8] >> (7 - bit % 8)) & 1; }

void set_bit(BYTE* bytes, DWORD bit, bool on) {
  BYTE m = (BYTE)(0x80 >> (bit % 8));
  bytes[bit / 8] = on ? (bytes[bit / 8] | m) : (bytes[bit / 8] & ~m);
}

// b bits starting at bit position `at`, most significant first.
unsigned bits_at(const BYTE* bytes, DWORD at, int b) {
  unsigned value = 0;
  for (int k = 0; k < b; ++k) value = (value << 1) | bit_at(bytes, at + k);
  return value;
}

// Mirror of bits_at: the highest of the b bits goes in first, a sample may straddle two bytes, and
// bits outside the b positions keep their values.
void put_bits(BYTE* bytes, DWORD at, int b, unsigned value) {
  for (int k = 0; k < b; ++k) set_bit(bytes, at + k, (value >> (b - 1 - k)) & 1);
}

// Relies on rect_plan having turned depth 2 into 4 and refused unlisted depths, since the default
// case takes whatever is left as a sample depth.
Conversion conversion_for(int depth, bool gray, WORD mode) {
  switch (depth) {
    case 1:
      return mode == 0 || mode == 2 ? Conversion::Bits : mode == 8 ? Conversion::BitBytes : Conversion::Unsupported;
    case 4:
      // Modes 4 and 8 swap roles between gray and colour: mode 4 copies gray but widens an index,
      // mode 8 copies an index but cuts gray to its low nibble.
      if (gray) {
        if (mode == 0 || mode == 4) return Conversion::Copy;
        return mode == 2 ? Conversion::GrayNibbles : mode == 8 ? Conversion::GrayLow : Conversion::Unsupported;
      }
      if (mode == 0 || mode == 8) return Conversion::Copy;
      return mode == 2 ? Conversion::Nibbles : mode == 4 ? Conversion::Widen : Conversion::Unsupported;
    case 8:
    // The mode is not looked at for these depths, so none is unsupported.
    case 24:
      return Conversion::Copy;
    default:  // 12..18
      if (mode == 0 || mode == 4) return Conversion::Copy;
      return mode == 2 ? Conversion::SampleBits : mode == 8 ? Conversion::SampleBytes : Conversion::Unsupported;
  }
}

}  // namespace

bool rect_plan(WORD filebpp, bool gray, WORD mode, RowPlan& plan) {
  int depth = filebpp == 2 ? 4 : filebpp;
  switch (depth) {
    case 1: case 4: case 8: case 12: case 15: case 16: case 18: case 24: break;
    default: return false;
  }
  plan.depth = depth;
  // Integer division gives depth 16 five bits per sample, the same as depth 15; 12 gives 4 and 18
  // gives 6.
  plan.bits = depth >= 12 && depth <= 18 ? depth / 3 : 0;
  plan.conversion = conversion_for(depth, gray, mode);
  return true;
}

DWORD rect_caller_row(const RowPlan& plan, DWORD width) {
  switch (plan.conversion) {
    case Conversion::Bits: return (width + 7) / 8;
    case Conversion::GrayNibbles:
    case Conversion::Nibbles: return (width + 1) / 2;
    // Rounds the whole row up to bytes, not each pixel: depth 15 and width 3 make 45 bits, hence 6
    // bytes.
    case Conversion::SampleBits: return (3 * (DWORD)plan.bits * width + 7) / 8;
    default: return plan.depth >= 12 ? 3 * width : width;
  }
}

DWORD rect_stored_span(const RowPlan& plan, DWORD left, DWORD width) {
  // Counts from the byte holding the first pixel: left 6 and width 4 touch 2 bytes, although 4
  // pixels would fit in one.
  if (plan.depth == 1) return (left % 8 + width + 7) / 8;
  return plan.depth >= 12 ? 3 * width : width;
}

bool rect_writes_whole_bytes(const RowPlan& plan) { return plan.conversion == Conversion::Copy; }

void rect_build_levels(int bits, LevelTables& tables) {
  // With bits 0 the top level is 255, which makes both tables the identity and keeps the division
  // below away from zero.
  unsigned top = bits > 0 ? (1u << bits) - 1 : 255;
  for (unsigned s = 0; s < 256; ++s) {
    // At 5 bits, 128 reduces to 15, 15 expands to 123, and 123 reduces to 14, so a level can drop
    // when a row is read, written back and read again.
    tables.reduce[s] = (BYTE)(s * top / 255);
    // Saturating first keeps the cast from wrapping: at 5 bits, 40 * 255 / 31 is 329, which does
    // not fit a byte.
    tables.expand[s] = s >= top ? 255 : (BYTE)(s * 255 / top);
  }
}

void rect_read_row(const RowPlan& plan, const LevelTables& levels, const BYTE* stored, DWORD left, DWORD width,
                   BYTE* caller) {
  // Matters only for depth 1, where the row's first pixel can lie inside a byte; other depths
  // start on a byte.
  DWORD offset = left % 8;
  DWORD samples = 3 * width;
  switch (plan.conversion) {
    case Conversion::Unsupported:
      return;
    case Conversion::Copy:
      std::memcpy(caller, stored, rect_stored_span(plan, left, width));
      return;
    case Conversion::Bits: {
      DWORD bytes = (width + 7) / 8;
      // With an offset, the last step may look one byte past the span: offset 3 and width 5 span
      // one byte, yet stored[1] is read. The slack behind the row exists for this.
      for (DWORD j = 0; j < bytes; ++j)
        caller[j] = offset ? (BYTE)(stored[j] << offset | stored[j + 1] >> (8 - offset)) : stored[j];
      // Clears the bits after the last pixel, which belong to pixels right of the rectangle; width
      // 11 keeps the top 3 bits, mask 0xE0.
      if (width % 8) caller[bytes - 1] &= (BYTE)(0xFF << (8 - width % 8));
      return;
    }
    case Conversion::BitBytes:
      for (DWORD i = 0; i < width; ++i) caller[i] = bit_at(stored, offset + i);
      return;
    case Conversion::GrayNibbles:
      // Gray is written with its level in both nibbles, so no shift is needed: 0xAA and 0x33 pack
      // to 0xA3. An odd width leaves the last low nibble 0.
      for (DWORD i = 0; i < width; i += 2)
        caller[i / 2] = (BYTE)((stored[i] & 0xF0) | (i + 1 < width ? stored[i + 1] & 0x0F : 0));
      return;
    case Conversion::GrayLow:
      for (DWORD i = 0; i < width; ++i) caller[i] = stored[i] & 0x0F;
      return;
    case Conversion::Nibbles:
      // The odd pixel is ORed in unmasked, so a stored index must stay below 16 or it would spill
      // into its neighbour.
      for (DWORD i = 0; i < width; i += 2)
        caller[i / 2] = (BYTE)(stored[i] << 4 | (i + 1 < width ? stored[i + 1] : 0));
      return;
    case Conversion::Widen:
      for (DWORD i = 0; i < width; ++i) caller[i] = (BYTE)(stored[i] * 17);
      return;
    case Conversion::SampleBits:
      // put_bits never reaches the leftover bits of the last byte, so they are zeroed here.
      std::memset(caller, 0, rect_caller_row(plan, width));
      for (DWORD k = 0; k < samples; ++k) put_bits(caller, k * plan.bits, plan.bits, levels.reduce[stored[k]]);
      return;
    case Conversion::SampleBytes:
      for (DWORD k = 0; k < samples; ++k) caller[k] = levels.reduce[stored[k]];
      return;
  }
}

void rect_write_row(const RowPlan& plan, const LevelTables& levels, const BYTE* caller, const BYTE* mask, DWORD left,
                    DWORD width, BYTE* stored) {
  DWORD offset = left % 8;
  DWORD per_pixel = plan.depth >= 12 ? 3 : 1;
  for (DWORD i = 0; i < width; ++i) {
    // A skipped pixel keeps what stored already holds, so the current bytes must be loaded before
    // the call.
    if (masked_out(mask, i)) continue;
    switch (plan.conversion) {
      case Conversion::Unsupported:
        return;
      case Conversion::Copy:
        std::memcpy(stored + i * per_pixel, caller + i * per_pixel, per_pixel);
        break;
      case Conversion::Bits:
        set_bit(stored, offset + i, bit_at(caller, i));
        break;
      case Conversion::BitBytes:
        set_bit(stored, offset + i, caller[i] != 0);
        break;
      case Conversion::GrayNibbles:
        // Even pixels sit in the high nibble; multiplying by 17 repeats the level in both nibbles,
        // so 0xA is stored as 0xAA.
        stored[i] = (BYTE)(((i % 2 ? caller[i / 2] : caller[i / 2] >> 4) & 0x0F) * 17);
        break;
      case Conversion::GrayLow:
        stored[i] = (BYTE)(caller[i] * 17);
        break;
      case Conversion::Nibbles:
        stored[i] = (i % 2 ? caller[i / 2] : caller[i / 2] >> 4) & 0x0F;
        break;
      case Conversion::Widen:
        // Undoes the widening of reading, because v * 17 carries v in its low nibble: 0xAA gives
        // back 10.
        stored[i] = caller[i] & 0x0F;
        break;
      case Conversion::SampleBits:
        for (DWORD k = 3 * i; k < 3 * i + 3; ++k) stored[k] = levels.expand[bits_at(caller, k * plan.bits, plan.bits)];
        break;
      case Conversion::SampleBytes:
        for (DWORD k = 3 * i; k < 3 * i + 3; ++k) stored[k] = levels.expand[caller[k]];
        break;
    }
  }
}
