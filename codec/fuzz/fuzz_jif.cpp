// Fuzz target of the JIF readers: the quick header reader, then a whole decoding of files that describe a picture
// of at most 4 megapixels. Nothing may crash, hang, leak a swap file or keep a working image.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GBLDATA.h"
#include "JPEG.h"
#include "codebuf.h"
#include "imgbank.h"
#include "mdib.h"

// Messages are the readers' business; here they only cost time.
extern "C" int MPError(int, ...) { return 1; }

namespace {

std::string directory;
std::string input;

bool set_up() {
  char pattern[] = "/tmp/tavrin_fuzz_jif_XXXXXX";
  if (!::mkdtemp(pattern)) std::abort();
  directory = std::string(pattern) + "/";
  input = directory + "input.jif";
  std::strcpy(TavrinPath, directory.c_str());
  InitIMG();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = set_up();
  (void)ready;
  std::FILE* f = std::fopen(input.c_str(), "wb");
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  Codeh = GlobalAlloc(GMEM_MOVEABLE, kCodeBufferSize);
  const WORD readable = JPEGInfo(input.c_str());
  GlobalFree(Codeh);
  Codeh = 0;
  if (readable && static_cast<uint64_t>(JIfo.Row) * JIfo.Col <= (4u << 20)) {
    const LONG image = JPEGDecode(input.c_str());
    if (image > 0) FREE_IMG(static_cast<DWORD>(image));
  }
  for (int slot = 0; slot < kWorkingSlots; ++slot)
    if (slot_in_use(slot)) std::abort();
  for (int slot = 0; slot < kWorkingSlots; ++slot)
    if (::access((directory + "swap." + std::to_string(slot)).c_str(), F_OK) == 0) std::abort();
  return 0;
}
