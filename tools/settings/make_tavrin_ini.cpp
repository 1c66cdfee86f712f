// Build-time generator of the shipped settings file: `make-tavrin-ini PATH` writes TAVRIN.INI at PATH.
// The file appears complete or not at all, so an interrupted build never leaves a short settings file behind.
#include <cstdio>
#include <string>

#include "level_tables.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-tavrin-ini PATH\n");
    return 2;
  }
  const std::string target = argv[1];
  const std::string partial = target + ".part";
  const auto image = settings_file_image();

  std::FILE* out = std::fopen(partial.c_str(), "wb");
  bool written = out && std::fwrite(image.data(), 1, image.size(), out) == image.size();
  if (out) written = (std::fclose(out) == 0) && written;
  if (!written || std::rename(partial.c_str(), target.c_str()) != 0) {
    std::perror(target.c_str());
    std::remove(partial.c_str());
    return 1;
  }
  return 0;
}
