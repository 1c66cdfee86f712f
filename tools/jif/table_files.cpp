// Reading ".qt" and ".bt" files with the same checks as the table dialogs (CheckQT, CheckBT).
// Values are decoded byte by byte, so the result does not depend on the host's byte order.
#include "table_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "jif_strings.h"
#include "options.h"

namespace {

constexpr size_t kQuantisationFileSize = 128;
constexpr size_t kBandFileSize = 32;

// The whole file when it has exactly `size` bytes; `readable` is false when it could not be read at all.
std::vector<uint8_t> read_exactly(const std::string& path, size_t size, bool& readable) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  readable = file != nullptr;
  if (!file) {
    jif_error(IDS_JIF_CANT_READ, path.c_str(), std::strerror(errno));
    return {};
  }
  std::vector<uint8_t> bytes(size + 1);
  const size_t count = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  if (count != size) return {};
  bytes.resize(size);
  return bytes;
}

}  // namespace

bool read_quantisation_table(const std::string& path, uint8_t (&table)[64]) {
  bool readable = false;
  const std::vector<uint8_t> bytes = read_exactly(path, kQuantisationFileSize, readable);
  if (!readable) return false;
  int16_t values[64] = {};
  for (size_t k = 0; k < 64 && !bytes.empty(); ++k) {
    values[k] = static_cast<int16_t>(bytes[2 * k] | bytes[2 * k + 1] << 8);
  }
  if (bytes.empty() || !CheckQT(values)) {
    jif_error(IDS_JIF_BAD_QT_FILE, path.c_str());
    return false;
  }
  for (size_t k = 0; k < 64; ++k) table[k] = static_cast<uint8_t>(values[k]);
  return true;
}

bool read_band_table(const std::string& path, int8_t (&table)[32]) {
  bool readable = false;
  const std::vector<uint8_t> bytes = read_exactly(path, kBandFileSize, readable);
  if (!readable) return false;
  int8_t entries[32] = {};
  for (size_t k = 0; k < 32 && !bytes.empty(); ++k) entries[k] = static_cast<int8_t>(bytes[k]);
  if (bytes.empty() || !CheckBT(entries)) {
    jif_error(IDS_JIF_BAD_BT_FILE, path.c_str());
    return false;
  }
  std::memcpy(table, entries, sizeof table);
  return true;
}
