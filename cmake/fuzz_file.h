// For fuzz entries whose readers take a path: the input written to a file of a private scratch folder.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The scratch folder in $TMPDIR (default /tmp), made on first use and removed when the process ends normally;
// ends with '/'. Entries write a file every run: a memory file system keeps them from waiting on the disk.
inline const std::string& fuzz_scratch_folder() {
  static char made[4096];  // no destructor, so still there for the exit handler
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    const int length = std::snprintf(made, sizeof made, "%s/tavrin_fuzz_XXXXXX", tmp && *tmp ? tmp : "/tmp");
    if (length < 0 || static_cast<size_t>(length) >= sizeof made || !mkdtemp(made)) __builtin_trap();
    std::atexit([] { std::filesystem::remove_all(made); });
    return std::string(made) + "/";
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
