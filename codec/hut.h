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

// First-level lookup by the next kLookupBits bits: what the bit-by-bit decoder answers for codes it settles within
// those bits, as (length << 9) | (answer + 1); 0 where it needs more bits.
constexpr int kLookupBits = 9;

// Second lookup, by the next kValueBits bits: a code and its magnitude bits that fit in them together. A DC
// table's entry is (difference << 8) | the length of both; an AC table's, for codes of a run and a size above 0,
// (value << 16) | (run << 8) | (size << 4) | the code's length. 0 where they do not fit: the code is read alone.
constexpr int kValueBits = 12;

// One decoder table with its lookups.
struct HuffmanDecodeTable {
  const int16_t* ml;
  const int16_t* mincode;
  const int16_t* maxcode;
  const int16_t* valptr;
  const uint8_t* hval;
  const uint16_t* lookup;
  const int32_t* values;
};
// The decoder tables by table number (the Th of their DHT entry), DC and AC.
constexpr int kHuffmanTableNumbers = 4;
extern const HuffmanDecodeTable kDcDecodeTables[kHuffmanTableNumbers], kAcDecodeTables[kHuffmanTableNumbers];

// The tables the block decoders use for component 0, 1 or 2 of the frame.
extern const HuffmanDecodeTable* dc_table_of[3];
extern const HuffmanDecodeTable* ac_table_of[3];

// Builds the encoder tables of DC and AC table 0, and for class 1 (colour) also of tables 1.
void Init_H_Coder(int component_class);
// Builds the decoder tables the same way, and gives component 0 tables 0 and the others tables 1.
void Init_decoder(int component_class);
// Builds DC table `dc` and AC table `ac` (numbers 0-3) from JIfo and gives them to component c, as a scan header
// names them.
void select_decoder_tables(int c, int dc, int ac);

// Whether the 16 BITS bytes describe a usable code set: at most 256 codes, every code fits its length, and no
// code is all ones (so that the decoder's end test of the longest length stays inside 16 bits).
bool huffman_codes_valid(const uint8_t* bits);
// Bytes a table in BITS/HUFFVAL form occupies: 16 + the sum of its BITS.
int huffman_table_size(const uint8_t* bits);
