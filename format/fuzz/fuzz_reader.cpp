// libFuzzer entry for one reader, chosen at build time: any bytes go to describe() and read(), which must
// return a result without a crash, a hang or an allocation beyond the limits.
#include "codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace format;
  // Smaller limits than the library's keep each run fast without hiding any path of the decoder.
  const Limits limits{4096, 1u << 22};
  MemoryInput in(data, size);
  Description description;
  FUZZ_CODEC.describe(in, description, limits);
  MemoryPicture picture;
  FUZZ_CODEC.read(in, picture, limits);
  return 0;
}
