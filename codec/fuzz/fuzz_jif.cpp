// Fuzz entry of the JIF readers: the quick header reader, then a whole decoding of files that describe a picture
// of at most 4 megapixels. Nothing may crash, hang, leak global memory, leave a swap file or keep a working image.
#include <cstdint>
#include <filesystem>
#include <cstring>
#include <string>

#include "GBLDATA.h"
#include "JPEG.h"
#include "codebuf.h"
#include "fuzz_file.h"
#include "imgbank.h"
#include "mdib.h"
#include "testing.h"

// Messages are the readers' business; here they only cost time.
extern "C" int MPError(int, ...) { return 1; }

namespace {

bool set_up() {
  std::strcpy(TavrinPath, fuzz_scratch_folder().c_str());
  InitIMG();
  return true;
}

bool swap_file_left() {
  for (const auto& entry : std::filesystem::directory_iterator(fuzz_scratch_folder()))
    if (entry.path().filename().string().starts_with("swap.")) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = set_up();
  (void)ready;
  const std::string input = fuzz_scratch_file("input.jif", data, size);
  const DWORD in_use = tavrin_testing::global_bytes_in_use();

  Codeh = GlobalAlloc(GMEM_MOVEABLE, kCodeBufferSize);
  const WORD readable = JPEGInfo(input.c_str());
  GlobalFree(Codeh);
  Codeh = 0;
  if (readable && uint64_t{JIfo.Row} * JIfo.Col <= (4u << 20)) {
    const LONG image = JPEGDecode(input.c_str());
    if (image > 0) FREE_IMG(static_cast<DWORD>(image));
  }
  for (int slot = 0; slot < kWorkingSlots; ++slot)
    if (slot_in_use(slot)) __builtin_trap();
  if (swap_file_left() || tavrin_testing::global_bytes_in_use() != in_use) __builtin_trap();
  return 0;
}
