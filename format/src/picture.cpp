// The in-memory picture used by tests, fuzzers and benchmarks; its rows are tightly packed.
// It refuses nothing itself: the codec has checked the size against its limits before begin().
#include "picture.h"

namespace format {

Status MemoryPicture::begin(const PictureInfo& info) {
  m_info = info;
  m_stride = row_bytes(info);
  m_rows.assign(m_stride * info.height, 0);
  return Status::kOk;
}

}  // namespace format
