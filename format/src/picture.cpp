// The in-memory picture used by tests, fuzzers and benchmarks; its rows are tightly packed.
// It refuses nothing itself: the codec has checked the size against its limits before begin().
#include "picture.h"

namespace format {

uint8_t* PixelSink::working_memory(size_t bytes) {
  m_working.emplace_back(bytes);
  return m_working.back().data();
}

Status MemoryPicture::begin(const PictureInfo& info) {
  m_info = info;
  m_stride = row_bytes(info);
  m_rows.assign(m_stride * info.height, 0);
  return Status::kOk;
}

}  // namespace format
