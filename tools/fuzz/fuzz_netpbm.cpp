// Fuzz entry of the tool's PPM and PGM reader: any bytes as a file, read into an image object that is freed again.
// TAVRIN_GLOBAL_HEAP bounds the picture a header may ask for; beyond it the reader must refuse, not crash.
#include <cstdint>

#include "fuzz_file.h"
#include "imgbank.h"
#include "netpbm.h"
#include "testing.h"
#include "tool_environment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  start_tool_for_fuzzing();
  const DWORD in_use = tavrin_testing::global_bytes_in_use();
  if (is_netpbm(data, size)) {
    const LONG image = read_netpbm(fuzz_scratch_file("input.pnm", data, size));
    if (image > 0) FREE_IMG(DWORD(image));
  }
  if (tavrin_testing::global_bytes_in_use() != in_use) __builtin_trap();
  tavrin_testing::clear_message_boxes();
  return 0;
}
