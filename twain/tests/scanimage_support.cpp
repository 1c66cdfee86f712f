// scanimage's picture, read from its PNM output.
#include "scanimage_support.h"

#include <cstdlib>
#include <fstream>

#include "scan_output.h"

// Runs scanimage into a PNM file in the given folder, then parses that file into padded rows with
// the sizes it states. A failed command gives an empty result and leaves width and height
// untouched.
std::vector<BYTE> scanimage_rows(const std::string& folder, const char* mode, int* width, int* height) {
  const std::string out = folder + "/reference.pnm";
  const std::string command = "scanimage -d test:0 --mode " + std::string(mode) +
                              " --resolution 50 -l 0 -t 0 -x 40 -y 30 --format=pnm -o '" + out + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(out, std::ios::binary);
  std::string magic, line;
  in >> magic;
  in.get();
  while (in.peek() == '#') std::getline(in, line);
  int max_value = 1;
  in >> *width >> *height;
  // P4 files have no maximum value in their header.
  if (magic != "P4") in >> max_value;
  // Exactly one whitespace byte separates the header from the pixels.
  in.get();
  const int bits = magic == "P6" ? 24 : magic == "P5" ? 8 : 1;
  const size_t line_bytes = static_cast<size_t>(magic == "P4" ? (*width + 7) / 8 : *width * (bits / 8));
  const size_t stride = static_cast<size_t>(row_bytes(*width, bits));
  std::vector<BYTE> rows(stride * static_cast<size_t>(*height), 0);
  for (int y = 0; y < *height; ++y) {
    BYTE* row = rows.data() + stride * static_cast<size_t>(y);
    // PNM lines are unpadded; the rest of each row keeps its zeros.
    in.read(reinterpret_cast<char*>(row), static_cast<std::streamsize>(line_bytes));
    if (bits == 1) {  // PBM's 1 is black; ours is white, and the unused bits stay 0
      for (size_t i = 0; i < line_bytes; ++i) row[i] = static_cast<BYTE>(~row[i]);
      // For 10 pixels the last byte is masked with 0xFF << 6, 0xC0, keeping two bits.
      if (*width % 8) row[line_bytes - 1] &= static_cast<BYTE>(0xFF << (8 - *width % 8));
    }
  }
  return rows;
}
