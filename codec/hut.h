// Huffman tables: the fixed defaults the encoder writes, and the building of encoder and decoder tables from the
// BITS/HUFFVAL form held in JIfo. A table read from a file is checked with huffman_codes_valid before it is stored.
#pragma once

#include <cstdint>

// Default tables, each stored as its Tc/Th byte, 16 BITS bytes and the HUFFVAL bytes.
extern const uint8_t DCHufLum[1 + 16 + 12];
extern const uint8_t ACHufLum[1 + 16 + 162];
extern const uint8_t DCHufChr[1 + 16 + 12];
extern const uint8_t ACHufChr[1 + 16 + 162];
extern const uint8_t PrgrACHufLum[1 + 16 + 176];
extern const uint8_t PrgrACHufChr[1 + 16 + 176];

// Encoder tables by symbol: luminance DC and AC, chrominance DC and AC.
extern uint16_t dc_ehufco[256], ac_ehufco[256], Colordc_ehufco[256], Colorac_ehufco[256];
extern uint8_t dc_ehufsi[256], ac_ehufsi[256], Colordc_ehufsi[256], Colorac_ehufsi[256];

// Decoder tables by code length - 1. hval has one padding entry so that the last code of the longest length
// plus one, which the decoder accepts, always reads inside the table.
constexpr int kHvalSize = 257;
extern int16_t dc_mincode[16], dc_maxcode[16], dc_valptr[16], dc_ml;
extern int16_t ac_mincode[16], ac_maxcode[16], ac_valptr[16], ac_ml;
extern int16_t Colordc_mincode[16], Colordc_maxcode[16], Colordc_valptr[16], Colordc_ml;
extern int16_t Colorac_mincode[16], Colorac_maxcode[16], Colorac_valptr[16], Colorac_ml;
extern uint8_t dc_hval[kHvalSize], ac_hval[kHvalSize], Colordc_hval[kHvalSize], Colorac_hval[kHvalSize];

// First-level lookup by the next kLookupBits bits: what the bit-by-bit decoder answers for codes it settles within
// those bits, as (length << 9) | (answer + 1); 0 where it needs more bits.
constexpr int kLookupBits = 9;
extern uint16_t dc_lookup[1 << kLookupBits], ac_lookup[1 << kLookupBits];
extern uint16_t Colordc_lookup[1 << kLookupBits], Colorac_lookup[1 << kLookupBits];

// One decoder table with its lookup, by component class (0 luminance, 1 chrominance).
struct HuffmanDecodeTable {
  const int16_t* ml;
  const int16_t* mincode;
  const int16_t* maxcode;
  const int16_t* valptr;
  const uint8_t* hval;
  const uint16_t* lookup;
};
extern const HuffmanDecodeTable kDcDecodeTables[2], kAcDecodeTables[2];

// Builds the encoder tables of DC and AC table 0, and for class 1 (colour) also of tables 1.
void Init_H_Coder(int component_class);
// Builds the decoder tables the same way.
void Init_decoder(int component_class);

// Whether the 16 BITS bytes describe a usable code set: at most 256 codes, every code fits its length, and no
// code is all ones (so that the decoder's end test of the longest length stays inside 16 bits).
bool huffman_codes_valid(const uint8_t* bits);
// Bytes a table in BITS/HUFFVAL form occupies: 16 + the sum of its BITS.
int huffman_table_size(const uint8_t* bits);
