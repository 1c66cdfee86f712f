// The compression options: module-level, kept for one run of the program, edited by the option dialogs and read
// by SetJIfo. The command-line tool sets them directly. Table values must stay within 1...255.
#pragma once

#include <cstdint>

#include "windows.h"

extern int16_t DefCompLevelIn;  // compression level 1...100: the table pair read from the settings file
extern int16_t yuvhIn;          // Y sampling choice 0...3 (factor = choice + 1), horizontal
extern int16_t yuvvIn;          // and vertical
extern int16_t codeIn;          // 0 Huffman, 1 arithmetic
extern int16_t usercontrol;     // 1: the user tables Lun / Chr instead of the level's pair
extern uint8_t Lun[64];         // user luminance table, natural (row-major) order
extern uint8_t Chr[64];         // user chrominance table, natural order
extern const uint8_t Def_Lun[64];
extern const uint8_t Def_Chr[64];
extern int8_t Sptrm[32];        // band table: 16 entries (Ss, Se)
extern const int8_t Def_Sptrm[32];

// 1 when every value is 1...255.
WORD CheckQT(const int16_t* values);
// 1 when the band table is valid: 0 <= Ss <= Se <= 63 in every entry; entries 1...15 holding a 0 are (0, 0);
// no position 1...63 lies in two entries.
WORD CheckBT(const int8_t* table);
