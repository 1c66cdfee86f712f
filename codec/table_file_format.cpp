// Table file bytes, assembled byte by byte so that files are the same on every host byte order.
#include "table_file_format.h"

void encode_quant_file(const int16_t (&values)[64], uint8_t (&bytes)[kQuantFileBytes]) {
  for (size_t k = 0; k < 64; ++k) {
    const auto value = static_cast<uint16_t>(values[k]);
    bytes[2 * k] = static_cast<uint8_t>(value & 0xFF);
    bytes[2 * k + 1] = static_cast<uint8_t>(value >> 8);
  }
}

void decode_quant_file(const uint8_t (&bytes)[kQuantFileBytes], int16_t (&values)[64]) {
  for (size_t k = 0; k < 64; ++k) values[k] = static_cast<int16_t>(bytes[2 * k] | bytes[2 * k + 1] << 8);
}
