// The user's table files: ".qt" quantisation tables and ".bt" band tables, read and checked before a job starts.
// A file must have exactly its format's size; a shorter or longer file is refused rather than half used.
#pragma once

#include <cstdint>
#include <string>

// 64 values of 1...255 in natural order from a 128-byte file of little-endian 16-bit values; false after a message.
bool read_quantisation_table(const std::string& path, uint8_t (&table)[64]);
// 16 (Ss, Se) entries from a 32-byte file, valid as a band table; false after a message.
bool read_band_table(const std::string& path, int8_t (&table)[32]);
