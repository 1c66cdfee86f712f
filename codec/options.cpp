// The compression options and their checks. Start values are those of a fresh run of the program.
#include "options.h"

#include <cstring>

int16_t DefCompLevelIn = 50;
int16_t yuvhIn = 1;
int16_t yuvvIn = 1;
int16_t codeIn = 0;
int16_t usercontrol = 0;

// The example tables of the JPEG standard (its Tables K.1 and K.2), natural order.
const uint8_t Def_Lun[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,   //
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,   //
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,   //
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const uint8_t Def_Chr[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,  //
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,  //
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,  //
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The pairs cover 0...63 once without gaps: (0, 0) alone, (1, 3), then bands of four positions,
// and (56, 63) with eight.
const int8_t Def_Sptrm[32] = {0,  0,  1,  3,  4,  7,  8,  11, 12, 15, 16, 19, 20, 23, 24, 27,
                              28, 31, 32, 35, 36, 39, 40, 43, 44, 47, 48, 51, 52, 55, 56, 63};

uint8_t Lun[64];
uint8_t Chr[64];
int8_t Sptrm[32];

namespace {
// Exists only for the side effect of its initialiser, which fills the editable tables during
// static initialisation; until it runs they hold zeros.
const bool kStartValues = [] {
  std::memcpy(Lun, Def_Lun, sizeof Lun);
  std::memcpy(Chr, Def_Chr, sizeof Chr);
  std::memcpy(Sptrm, Def_Sptrm, sizeof Sptrm);
  return true;
}();
}  // namespace

// Takes 16-bit values so that an entry such as 256 is rejected here instead of wrapping to 0 when
// narrowed to the tables' uint8_t.
WORD CheckQT(const int16_t* values) {
  for (int i = 0; i < 64; ++i)
    if (values[i] < 1 || values[i] > 255) return 0;
  return 1;
}

WORD CheckBT(const int8_t* table) {
  bool used[64] = {};
  for (int k = 0; k < 16; ++k) {
    const int ss = table[2 * k], se = table[2 * k + 1];
    if (ss < 0 || ss > se || se > 63) return 0;
    // Past entry 0, (0, 0) marks an unused entry, while (0, 5) would mix position 0 into a later
    // band and fails.
    if (k > 0 && (ss == 0 || se == 0) && !(ss == 0 && se == 0)) return 0;
    if (k > 0 && ss == 0) continue;
    // Position 0 is never marked. After (1, 5), an entry (4, 9) fails at p = 4; positions left
    // uncovered are accepted.
    for (int p = ss < 1 ? 1 : ss; p <= se; ++p) {
      if (used[p]) return 0;
      used[p] = true;
    }
  }
  return 1;
}
