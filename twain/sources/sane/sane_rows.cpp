// Line conversion. Only the pixels a line says it has are read; the padding of the row is always zero.
#include "sane_rows.h"

#include <cstring>

#include "scan_output.h"

namespace {

BYTE high_byte_of_sample(const BYTE* samples, int index) {
  uint16_t sample;
  std::memcpy(&sample, samples + index * 2, 2);  // SANE sends 16-bit samples in the host's byte order
  return static_cast<BYTE>(sample >> 8);
}

}  // namespace

int row_bits_of(const SANE_Parameters& p) {
  if (p.format == SANE_FRAME_RGB) return p.depth == 8 || p.depth == 16 ? 24 : 0;
  if (p.format == SANE_FRAME_GRAY) return p.depth == 1 ? 1 : p.depth == 8 || p.depth == 16 ? 8 : 0;
  return 0;
}

void convert_sane_line(const SANE_Parameters& p, const BYTE* line, BYTE* row) {
  const int bits = row_bits_of(p);
  const int pixels = p.pixels_per_line;
  std::memset(row, 0, static_cast<size_t>(row_bytes(pixels, bits)));
  if (bits == 1) {
    const int whole = pixels / 8;
    for (int i = 0; i < whole; ++i) row[i] = static_cast<BYTE>(~line[i]);
    if (pixels % 8) row[whole] = static_cast<BYTE>(~line[whole] & (0xFF << (8 - pixels % 8)));
    return;
  }
  const int samples = pixels * (bits == 24 ? 3 : 1);
  if (p.depth == 8) {
    std::memcpy(row, line, static_cast<size_t>(samples));
  } else {
    for (int i = 0; i < samples; ++i) row[i] = high_byte_of_sample(line, i);
  }
}
