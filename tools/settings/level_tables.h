// The quantisation table pairs of the 100 compression levels and the settings file that ships them.
// The file layout is fixed byte for byte: 100 pairs of 128 bytes, the list count, five 128-byte list entries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fileinfo.h"

constexpr size_t kLevelPairSize = kLevelRecordBytes;
constexpr size_t kListCountOffset = kLevelCount * kLevelPairSize;  // 12,800
constexpr size_t kListEntrySize = 128;
constexpr size_t kListEntries = 5;
constexpr size_t kSettingsFileSize = kListCountOffset + 1 + kListEntries * kListEntrySize;  // 13,441

// Luminance then chrominance, each in natural (row-major) order.
struct LevelTables {
  std::array<uint8_t, 64> luminance;
  std::array<uint8_t, 64> chrominance;
};

// The quality on the familiar 1 (worst) ... 100 (best) scale that a compression level stands for.
int quality_of_level(int level);
// The tables of a level, 1 ... 100, in natural order.
LevelTables level_tables(int level);
// The whole settings file as shipped: every level pair in zig-zag order and an empty recently-opened list.
std::array<uint8_t, kSettingsFileSize> settings_file_image();
