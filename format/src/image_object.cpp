// Image objects as sinks and sources of the codecs. A read picture's header is complete before its rows are
// written, and an image whose reading fails or is aborted is freed, so no half-read image ever leaves the library.
#include "image_object.h"

#include <cstring>

namespace format {

namespace {
constexpr WORD kRowsPerLock = 16;
}

uint8_t* LockedRows::row(uint32_t y) {
  if (y >= m_height) return nullptr;
  if (m_locked && y >= m_first && y < m_first + m_lock.LnNum) return m_lock.LnTab[y - m_first];
  const bool upwards = m_locked && y < m_first;
  release();
  // Walking upwards (bottom-up files) locks the rows that end at y, so the next rows are already there. A lock
  // may hold fewer rows than asked (chunk ends), so when y is not among them the lock starts at y itself.
  for (uint32_t first : {upwards && y + 1 >= kRowsPerLock ? y + 1 - kRowsPerLock : y, y}) {
    if (imgbank_failed(LOCK_LINES(DWORD(m_image), WORD(first), kRowsPerLock, &m_lock))) return nullptr;
    m_locked = m_lock.h != kGmNoLock;
    m_first = first;
    if (m_locked && y < first + m_lock.LnNum) return m_lock.LnTab[y - first];
    release();
  }
  return nullptr;
}

void LockedRows::release() {
  if (m_locked) UNLOCK_LINES(m_lock.h, m_unchanged);
  m_locked = false;
}

ImageSink::~ImageSink() {
  m_rows.reset();
  if (m_image) FREE_IMG(DWORD(m_image));
  for (HGLOBAL memory : m_working) {
    GlobalUnlock(memory);
    GlobalFree(memory);
  }
}

uint8_t* ImageSink::working_memory(size_t bytes) {
  const HGLOBAL memory = bytes <= 0xFFFFFFFFu ? GlobalAlloc(GMEM_FIXED, DWORD(bytes)) : 0;
  auto* data = memory ? static_cast<uint8_t*>(GlobalLock(memory)) : nullptr;
  if (!data) {
    if (memory) GlobalFree(memory);
    return nullptr;
  }
  m_working.push_back(memory);
  return data;
}

Status ImageSink::begin(const PictureInfo& info) {
  IMGINFO img{};
  tagImgHeader& h = img.ImgHd;
  h.wiXdpi = info.xdpi;
  h.wiYdpi = info.ydpi;
  h.wiFilebpp = info.bits;
  h.wiWidth = WORD(info.width);
  h.wiHeight = WORD(info.height);
  h.wiClrUsed = info.colors;
  h.wiClrImportant = info.colors;
  h.wiImgAttr = info.gray ? kImgGray : 0;
  h.wiFileType = info.file_type;
  static_assert(sizeof(Rgb) == sizeof(RGBQUAD));
  std::memcpy(img.ColTab, info.palette.data(), sizeof img.ColTab);
  const LONG image = ALLOC_IMG(&img);
  if (imgbank_failed(image)) return Status::kReported;
  m_image = image;
  m_height = info.height;
  m_rows = std::make_unique<LockedRows>(image, info.height, 0);
  return Status::kOk;
}

LONG ImageSink::take() {
  m_rows.reset();
  const LONG image = m_image;
  m_image = 0;
  return image;
}

Status ImageSource::open(LONG image) {
  IMGINFO img{};
  if (imgbank_failed(GET_IMGINFO(DWORD(image), &img))) return Status::kReported;
  const tagImgHeader& h = img.ImgHd;
  m_info.width = h.wiWidth;
  m_info.height = h.wiHeight;
  m_info.bits = h.wiFilebpp;
  m_info.xdpi = h.wiXdpi;
  m_info.ydpi = h.wiYdpi;
  m_info.colors = h.wiClrUsed;
  m_info.file_type = h.wiFileType;
  std::memcpy(m_info.palette.data(), img.ColTab, sizeof img.ColTab);
  // The store keeps 2-bit gray like 4-bit gray (levels × 17); other depths carry no gray meaning.
  m_info.gray = (h.wiImgAttr & kImgGray) && (h.wiFilebpp == 2 || h.wiFilebpp == 4 || h.wiFilebpp == 8);
  if (m_info.gray && m_info.bits == 2) m_info.bits = 4;
  if (h.wiWidth == 0 || h.wiHeight == 0 || storage_bits(h.wiFilebpp) != h.wiMembpp) return Status::kCannotSave;
  m_rows = std::make_unique<LockedRows>(image, h.wiHeight, 1);
  return Status::kOk;
}

}  // namespace format
