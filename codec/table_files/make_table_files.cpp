// Writes the table files shipped beside the program: qttable/ with the JPEG standard's two example tables and a
// flat table, bndtable/ with the default band table and a coarser one of four bands. Each is checked as the
// editors check a loaded file, so a shipped file always loads.
#include <cstdio>
#include <cstring>
#include <string>

#include "options.h"
#include "table_file_format.h"

namespace {

constexpr int16_t kFlatValue = 16;

// DC, then the lowest, middle and highest frequencies as one band each.
constexpr int8_t kFourBands[32] = {0, 0, 1, 5, 6, 20, 21, 63};

bool write_file(const std::string& path, const void* bytes, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

bool write_quant(const std::string& path, const int16_t (&values)[64]) {
  if (!CheckQT(values)) return false;
  uint8_t bytes[kQuantFileBytes];
  encode_quant_file(values, bytes);
  return write_file(path, bytes, sizeof bytes);
}

bool write_quant(const std::string& path, const uint8_t (&table)[64]) {
  int16_t values[64];
  for (int k = 0; k < 64; ++k) values[k] = table[k];
  return write_quant(path, values);
}

bool write_bands(const std::string& path, const int8_t (&table)[32]) {
  return CheckBT(table) && write_file(path, table, sizeof table);
}

}  // namespace

// make-table-files <program directory>; the folders must exist.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-table-files <program directory>\n");
    return 2;
  }
  const std::string quant = std::string(argv[1]) + "/" + kQuantFolder;
  const std::string bands = std::string(argv[1]) + "/" + kBandFolder;
  int16_t flat[64];
  for (int16_t& value : flat) value = kFlatValue;
  const bool ok = write_quant(quant + "standard-luminance.qt", Def_Lun) &&
                  write_quant(quant + "standard-chrominance.qt", Def_Chr) && write_quant(quant + "flat-16.qt", flat) &&
                  write_bands(bands + "default.bt", Def_Sptrm) && write_bands(bands + "four-bands.bt", kFourBands);
  if (!ok) std::fprintf(stderr, "make-table-files: cannot write the table files under %s\n", argv[1]);
  return ok ? 0 : 1;
}
