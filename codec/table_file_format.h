// The user's table files: a ".qt" file is one quantisation table of 64 signed 16-bit little-endian values in
// natural order (128 bytes); a ".bt" file is a band table of 16 (Ss, Se) pairs of signed bytes (32 bytes).
// Neither says what it holds beyond its size, so a file of another size is not a table file.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kQuantFileBytes = 128;
constexpr size_t kBandFileBytes = 32;
constexpr char kQuantFolder[] = "qttable/";   // under the program directory
constexpr char kBandFolder[] = "bndtable/";

void encode_quant_file(const int16_t (&values)[64], uint8_t (&bytes)[kQuantFileBytes]);
void decode_quant_file(const uint8_t (&bytes)[kQuantFileBytes], int16_t (&values)[64]);
