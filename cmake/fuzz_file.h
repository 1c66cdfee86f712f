// For fuzz entries whose readers take a path: the input written to a file of a private scratch folder.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

// The scratch folder, made on first use and kept for the process's life; ends with '/'.
inline const std::string& fuzz_scratch_folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/tavrin_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) __builtin_trap();
    return std::string(pattern) + "/";
  }();
  return folder;
}

// Writes the input to `name` in the scratch folder and returns its path.
inline std::string fuzz_scratch_file(const char* name, const uint8_t* data, size_t size) {
  const std::string path = fuzz_scratch_folder() + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) __builtin_trap();
  return path;
}
