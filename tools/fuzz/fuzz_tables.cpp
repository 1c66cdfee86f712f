// Fuzz entry of the tool's table-file readers: any bytes as a ".qt" and as a ".bt" file. A table that is taken
// must hold what a job can use: quantisation values 1...255.
#include <cstdint>

#include "fuzz_file.h"
#include "table_files.h"
#include "tool_environment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  start_tool_for_fuzzing();
  uint8_t quantisation[64];
  if (read_quantisation_table(fuzz_scratch_file("input.qt", data, size), quantisation))
    for (uint8_t value : quantisation)
      if (value == 0) __builtin_trap();
  int8_t bands[32];
  read_band_table(fuzz_scratch_file("input.bt", data, size), bands);
  return 0;
}
