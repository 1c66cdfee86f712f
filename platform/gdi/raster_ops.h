// Ternary and binary raster operations over 24-bit pixels, evaluated bit-parallel from the operation's truth table.
// Bit i of a ternary code answers pattern = i>>2 & 1, source = i>>1 & 1, destination = i & 1.
#pragma once

#include <cstdint>

inline uint32_t apply_rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  switch (code) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFF;
    case 0x55: return ~d & 0xFFFFFF;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x5A: return p ^ d;
    case 0x33: return ~s & 0xFFFFFF;
    default: break;
  }
  uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    const uint32_t mp = (i & 4) ? p : ~p;
    const uint32_t ms = (i & 2) ? s : ~s;
    const uint32_t md = (i & 1) ? d : ~d;
    result |= mp & ms & md;
  }
  return result & 0xFFFFFF;
}

// Binary codes R2_BLACK (1) … R2_WHITE (16): bit i of (code - 1) answers pen = i>>1 & 1, destination = i & 1.
inline uint32_t apply_rop2(int code, uint32_t pen, uint32_t d) {
  if (code == 13) return pen;
  const int table = (code - 1) & 15;
  uint32_t result = 0;
  for (int i = 0; i < 4; ++i) {
    if (!((table >> i) & 1)) continue;
    result |= ((i & 2) ? pen : ~pen) & ((i & 1) ? d : ~d);
  }
  return result & 0xFFFFFF;
}

inline bool rop3_uses_source(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
inline bool rop3_uses_pattern(uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }
