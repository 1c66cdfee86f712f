// Turning a rectangle of a picture (an image handle or a packed DIB) into a device bitmap pair.
// Every source row is read within its picture: the geometry is clipped before a single pixel is touched.
#include "core/conversion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/colour_mapping.h"
#include "core/device_pair.h"
#include "core/dib_source.h"
#include "core/palette_table.h"
#include "core/result_geometry.h"
#include "imgbank.h"

namespace display {
namespace {

// Image rows are locked one at a time, so that a picture kept in a temporary file needs one chunk in memory.
class ImageRows {
 public:
  explicit ImageRows(DWORD image) : m_image(image) {}
  const BYTE* acquire(int row) {
    m_lock.h = kGmNoLock;
    m_lock.LnNum = 0;
    if (imgbank_failed(LOCK_LINES(m_image, static_cast<WORD>(row), 1, &m_lock))) return nullptr;
    if (m_lock.LnNum == 0) {
      release();
      return nullptr;
    }
    return m_lock.LnTab[0];
  }
  void release() {
    if (m_lock.h != kGmNoLock) UNLOCK_LINES(m_lock.h, 1);
    m_lock.h = kGmNoLock;
  }

 private:
  DWORD m_image;
  tag_LnLock1 m_lock{};
};

// DIB rows are addressed directly; 4-bit rows are spread to one index byte per pixel first.
class DibRows {
 public:
  explicit DibRows(const DibSource& dib) : m_dib(dib) {
    if (dib.bit_count == 4) m_unpacked.resize(static_cast<size_t>(dib.width));
  }
  const BYTE* acquire(int row) {
    const BYTE* source = m_dib.bits + static_cast<size_t>(row) * m_dib.stride;
    if (m_dib.bit_count != 4) return source;
    for (int x = 0; x < m_dib.width; ++x) m_unpacked[x] = (x & 1) ? source[x / 2] & 0x0F : source[x / 2] >> 4;
    return m_unpacked.data();
  }
  void release() {}

 private:
  const DibSource& m_dib;
  std::vector<BYTE> m_unpacked;
};

struct Request {
  int x_src;
  int y_src;
  RowOrigin origin;
  ResultGeometry geometry;
  MappingSetup setup;
};

// Converts every result row, or leaves the bits cleared when the mode converts nothing. False when a source row
// could not be read.
template <typename Rows>
bool fill_bits(const Request& request, const RowPlan& plan, DevicePair& pair, Rows& rows) {
  const ResultGeometry& g = request.geometry;
  if (!plan.map) {
    std::memset(pair.data, 0, static_cast<size_t>(pair.stride) * g.cy);
    return true;
  }
  const size_t used = static_cast<size_t>(plan.bit_count / 8) * g.cx;
  const std::vector<int32_t> columns = source_columns(g, request.x_src);
  for (const RowRun& run : row_runs(g, request.y_src, request.origin)) {
    const BYTE* source = rows.acquire(run.source_row);
    if (!source) return false;
    for (int r = run.first_row; r < run.first_row + run.rows; ++r) {
      BYTE* out = pair.data + static_cast<size_t>(r) * pair.stride;
      if (r > run.first_row && !plan.depends_on_y) {
        std::memcpy(out, out - pair.stride, pair.stride);
        continue;
      }
      const RowTask task{source, columns.data(), g.kind == ZoomKind::kOne, g.cx, request.x_src,
                         dither_y(g, request.y_src, request.origin, r), out};
      plan.map(request.setup, task);
      std::memset(out + used, 0, pair.stride - used);
    }
    rows.release();
  }
  return true;
}

template <typename Rows>
DWORD convert(const Request& request, Rows& rows) {
  const RowPlan plan = kColourMapping.plan(request.setup);
  DevicePair pair;
  if (!allocate_device_pair(request.geometry.cx, request.geometry.cy, plan.bit_count,
                            kColourMapping.padded_size_image, pair)) {
    return 0;
  }
  if (!fill_bits(request, plan, pair, rows)) {
    free_device_pair(pair);
    return 0;
  }
  return release_device_pair(pair);
}

// Bytes a stored row needs for `width` pixels of `bit_count` bits.
DWORD row_bytes(int width, int bit_count) { return (static_cast<DWORD>(width) * bit_count + 7) / 8; }

}  // namespace

DWORD image_to_device(DWORD image, int x_src, int y_src, int cx, int cy, int zoom, int mode, const BYTE* pattern) {
  ensure_library_started();
  const DitherMatrix& matrix = select_matrix(pattern);
  BITMAPINFOHEADER bi;
  tagImgHeader header;
  if (imgbank_failed(GET_BMPINFOHEADER(image, &bi)) || imgbank_failed(GET_IMGHEADER(image, &header))) return 0;
  const int bit_count = bi.biBitCount;
  if (bit_count != 1 && bit_count != 8 && bit_count != 24) return 0;
  // A header rewritten without reshaping the raster must not lead the reads past its rows.
  if (header.wiWidthBytes < row_bytes(bi.biWidth, bit_count)) return 0;

  Request request{x_src, y_src, RowOrigin::kTop, {}, {}};
  if (!clip_result(bi.biWidth, bi.biHeight, x_src, y_src, cx, cy, zoom, request.geometry)) return 0;

  std::array<RGBQUAD, 256> colours{};
  request.setup = MappingSetup{.kind = bit_count == 24 ? SourceKind::kRgb
                                       : bit_count == 1 ? SourceKind::kBits
                                                        : SourceKind::kIndexes,
                               .mode = mode,
                               .matrix = &matrix,
                               .colours = colours.data(),
                               .gray_image = (header.wiImgAttr & kImgGray) != 0};
  if (bit_count == 8 && imgbank_failed(GET_COLTAB(image, 0, 256, colours.data()))) return 0;
  ImageRows rows(image);
  return convert(request, rows);
}

DWORD dib_to_device(const BITMAPINFO* info, const void* bits, int x_src, int y_src, int cx, int cy, int zoom,
                    int mode, const BYTE* pattern) {
  ensure_library_started();
  const DitherMatrix& matrix = select_matrix(pattern);
  DibSource dib;
  if (!read_dib(info, bits, dib)) return 0;

  Request request{x_src, y_src, RowOrigin::kBottom, {}, {}};
  if (!clip_result(dib.width, dib.height, x_src, y_src, cx, cy, zoom, request.geometry)) return 0;
  request.setup = MappingSetup{.kind = dib.bit_count == 24 ? SourceKind::kBgr
                                       : dib.bit_count == 1 ? SourceKind::kBits
                                                            : SourceKind::kIndexes,
                               .mode = mode,
                               .matrix = &matrix,
                               .colours = dib.colours.data(),
                               .gray_image = false};
  DibRows rows(dib);
  return convert(request, rows);
}

}  // namespace display
