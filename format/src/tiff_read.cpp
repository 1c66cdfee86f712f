// Reading TIFF through libtiff: the first page, bilevel, 2/4/8-bit palette and gray, RGB of 8 or 16 bits in one
// plane or three, JPEG as RGB, strips and tiles, and every other kind libtiff can turn into RGBA (CMYK, Lab …).
// Rows go into the picture as they are decoded, so no buffer grows with the picture; the few that grow with a tile
// (or, for separate planes, subsampled YCbCr and old-style JPEG through RGBA, with a strip) come from the sink's
// counted memory. A strip or tile that its bytes could never fill is damage.
#include <algorithm>
#include <cstring>
#include <vector>

#include "tiff_client.h"
#include "tiff_codec.h"

namespace format {
namespace {

constexpr uint64_t kMaxTiffAllocation = uint64_t(512) << 20;
// Decoded bytes after which the pages of a mapped file that were read so far are let go.
constexpr uint64_t kReleaseEvery = uint64_t(8) << 20;

enum class Path { kNative, kRgba };

struct Layout {
  Path path = Path::kRgba;
  uint16_t bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
  uint16_t compression = COMPRESSION_NONE;
  bool invert = false;       // min-is-white gray
  bool separate = false;     // one plane per sample
  uint16_t planes_read = 1;  // planes the native path decodes
  PictureInfo info;
  Description description;
};

// Keeps a mapped input from holding every page it has been read from, and ends the reading as damaged once the
// file is truncated or rewritten by someone else underneath it.
class InputWatch {
 public:
  explicit InputWatch(InputStream& in) : m_in(in) {}
  Status decoded(uint64_t bytes) {
    m_since += bytes;
    if (m_since < kReleaseEvery) return Status::kOk;
    m_since = 0;
    m_in.release_mapped_pages();
    return m_in.changed() ? Status::kMalformed : Status::kOk;
  }
  Status finish(Status status) {
    m_in.release_mapped_pages();
    return status == Status::kOk && m_in.changed() ? Status::kMalformed : status;
  }

 private:
  InputStream& m_in;
  uint64_t m_since = 0;
};

uint8_t compression_code(uint16_t compression) {
  switch (compression) {
    case COMPRESSION_NONE: return kCompressNone;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
    case COMPRESSION_CCITTRLEW: return kCompressCcitt;
    case COMPRESSION_PACKBITS: return kCompressPackBits;
    case COMPRESSION_LZW: return kCompressLzw;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return kCompressDeflate;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG: return kCompressJpeg;
    default: return kCompressOther;
  }
}

uint16_t resolution(TIFF* tif, ttag_t tag) {
  float value = 0;
  uint16_t unit = RESUNIT_INCH;
  if (!TIFFGetField(tif, tag, &value) || !(value > 0)) return 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (unit == RESUNIT_CENTIMETER) value *= 2.54f;
  else if (unit != RESUNIT_INCH) return 0;
  return value >= 65535 ? 65535 : uint16_t(value + 0.5f);
}

void read_colormap(TIFF* tif, unsigned count, PictureInfo& pi) {
  uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
  pi.colors = uint16_t(count);
  if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b)) {
    fill_gray_levels(pi, count);
    return;
  }
  // Some writers store 8-bit values in the 16-bit map; then no entry exceeds 255.
  bool eight_bit = true;
  for (unsigned i = 0; i < count; ++i) eight_bit = eight_bit && r[i] < 256 && g[i] < 256 && b[i] < 256;
  const auto scale = [eight_bit](uint16_t v) { return uint8_t(eight_bit ? v : (v + 128) / 257); };
  for (unsigned i = 0; i < count; ++i) pi.palette[i] = Rgb{scale(b[i]), scale(g[i]), scale(r[i]), 0};
}

// JPEG data in YCbCr is decoded to RGB by the JPEG library itself, row by row, like any RGB file.
bool decode_jpeg_as_rgb(TIFF* tif, Layout& l) {
  if (l.compression != COMPRESSION_JPEG || l.photometric != PHOTOMETRIC_YCBCR || l.bps != 8 || l.spp != 3 ||
      l.planar != PLANARCONFIG_CONTIG || !TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB))
    return false;
  l.photometric = PHOTOMETRIC_RGB;
  return true;
}

void choose_path(TIFF* tif, Layout& l, uint16_t format) {
  const bool gray = l.photometric == PHOTOMETRIC_MINISBLACK || l.photometric == PHOTOMETRIC_MINISWHITE;
  const bool small = l.bps == 1 || l.bps == 2 || l.bps == 4;
  l.separate = l.spp > 1 && l.planar == PLANARCONFIG_SEPARATE;
  l.path = Path::kRgba;
  if (format != SAMPLEFORMAT_UINT) return;
  if (!l.separate) {
    if (gray && ((small && l.spp == 1) || l.bps == 8 || l.bps == 16)) l.path = Path::kNative;
    if (l.photometric == PHOTOMETRIC_PALETTE && l.spp == 1 && (small || l.bps == 8)) l.path = Path::kNative;
    if (l.photometric == PHOTOMETRIC_RGB && l.spp >= 3 && (l.bps == 8 || l.bps == 16)) l.path = Path::kNative;
    if (decode_jpeg_as_rgb(tif, l)) l.path = Path::kNative;
  } else if (l.bps == 8 || l.bps == 16) {
    if (gray) l.path = Path::kNative;
    if (l.photometric == PHOTOMETRIC_RGB && l.spp >= 3) {
      l.path = Path::kNative;
      l.planes_read = 3;
    }
  }
}

Status inspect(TIFF* tif, Layout& l, const Limits& limits) {
  uint32_t width = 0, height = 0;
  uint16_t format = SAMPLEFORMAT_UINT;
  if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
    return Status::kMalformed;
  if (const Status s = check_size(width, height, limits); s != Status::kOk) return s;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bps);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.spp);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &l.compression);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric))
    l.photometric = l.spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
  if (l.spp == 0) return Status::kMalformed;

  PictureInfo& pi = l.info;
  pi.width = width;
  pi.height = height;
  pi.xdpi = resolution(tif, TIFFTAG_XRESOLUTION);
  pi.ydpi = resolution(tif, TIFFTAG_YRESOLUTION);
  const uint8_t code = compression_code(l.compression);
  const bool ycbcr = l.photometric == PHOTOMETRIC_YCBCR;

  choose_path(tif, l, format);
  const bool gray = l.photometric == PHOTOMETRIC_MINISBLACK || l.photometric == PHOTOMETRIC_MINISWHITE;
  if (l.path == Path::kRgba) {
    char message[1024];
    if (!TIFFRGBAImageOK(tif, message)) return Status::kUnsupported;
    pi.bits = 24;
  } else if (l.photometric == PHOTOMETRIC_PALETTE) {
    pi.bits = l.bps;
    read_colormap(tif, 1u << l.bps, pi);
  } else if (gray) {
    l.invert = l.photometric == PHOTOMETRIC_MINISWHITE;
    if (l.bps == 1 || l.bps == 2) {
      // Bilevel and four-level gray stay indexed with a gray palette; the indexes are the file's samples.
      pi.bits = l.bps;
      fill_gray_levels(pi, 1u << l.bps);
      if (l.invert) std::reverse(pi.palette.begin(), pi.palette.begin() + pi.colors);
      l.invert = false;
    } else {
      pi.bits = l.bps == 4 ? 4 : 8;
      pi.gray = true;
      fill_gray_ramp(pi);
    }
  } else {
    pi.bits = 24;
  }
  // A file in a scheme this library does not write is saved again with LZW, which loses nothing.
  pi.file_type = file_type_word(kFormatTiff, code > kCompressLzw ? uint8_t(kCompressLzw) : code);

  Description& d = l.description;
  d.info = pi;
  d.compression = code;
  d.planes = uint8_t(std::min<uint16_t>(l.spp, 255));
  d.image_type = l.path == Path::kRgba || pi.bits == 24 ? (l.spp >= 4 && l.bps == 8 && !ycbcr ? 11 : 6)
                                                        : image_type_of(pi.bits, pi.gray);
  char* software = nullptr;
  if (TIFFGetField(tif, TIFFTAG_SOFTWARE, &software) && software) d.software.assign(software, strnlen(software, 127));
  return Status::kOk;
}

// ---- Plausibility of strips and tiles ------------------------------------------------------------------------
// The most bytes a scheme can decode from `stored` bytes, generously; UINT64_MAX where no bound is known.
uint64_t most_decoded(uint16_t compression, uint64_t stored, uint64_t row_bytes) {
  switch (compression) {
    case COMPRESSION_NONE: return stored;
    case COMPRESSION_PACKBITS: return stored * 64 + 128;                 // two bytes repeat one up to 128 times
    case COMPRESSION_LZW: return (stored * 8 / 9 + 1) * 4096;            // a 9-bit code or more for at most 4096
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return stored * 1032 + 1024;               // Deflate's own greatest ratio
    case COMPRESSION_JPEG: return stored * 1024 + (uint64_t(64) << 10);  // at least a bit per block of 64
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: return (stored * 8 + 1) * row_bytes;    // at least a bit per row
    default: return UINT64_MAX;
  }
}

Status check_striles(TIFF* tif, const Layout& l, uint64_t file_size) {
  const bool tiled = TIFFIsTiled(tif);
  const uint32_t count = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  const uint64_t row_bytes = uint64_t(TIFFScanlineSize64(tif));
  uint32_t rows_per_strip = l.info.height;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
  rows_per_strip = std::clamp<uint32_t>(rows_per_strip, 1, l.info.height);
  const uint32_t strips_per_plane = (l.info.height - 1) / rows_per_strip + 1;
  const uint64_t tile_bytes = tiled ? uint64_t(TIFFTileSize64(tif)) : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t offset = TIFFGetStrileOffset(tif, i);
    const uint64_t stored = offset < file_size ? std::min(TIFFGetStrileByteCount(tif, i), file_size - offset) : 0;
    uint64_t decoded = tile_bytes;
    if (!tiled) {
      const uint32_t first_row = (i % strips_per_plane) * rows_per_strip;
      decoded = uint64_t(TIFFVStripSize64(tif, std::min(rows_per_strip, l.info.height - first_row)));
    }
    if (decoded > most_decoded(l.compression, stored, row_bytes)) return Status::kMalformed;
  }
  return Status::kOk;
}

uint64_t largest_strile(TIFF* tif) {
  const uint32_t count = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  uint64_t largest = 0;
  for (uint32_t i = 0; i < count; ++i) largest = std::max(largest, TIFFGetStrileByteCount(tif, i));
  return largest;
}

// ---- Native reading ------------------------------------------------------------------------------------------
// A decoded run of one row: `count` pixels from column x0, `stride` samples per pixel, holding sample `plane`
// only when the planes are separate (else -1: every sample).
struct Run {
  const uint8_t* src;
  uint32_t x0;
  uint32_t count;
  unsigned stride;
  int plane;
};

// 16-bit samples arrive in the machine's byte order; their high byte is the 8-bit sample.
uint8_t sample(const Layout& l, const uint8_t* src, size_t index) {
  if (l.bps == 8) return src[index];
  uint16_t v;
  std::memcpy(&v, src + 2 * index, 2);
  return uint8_t(v >> 8);
}

void convert_run(const Layout& l, const Run& r, uint8_t* dst) {
  const uint8_t* src = r.src;
  if (l.bps == 1) {
    std::memcpy(dst + r.x0 / 8, src, (r.count + 7) / 8);  // runs start on whole bytes: tile widths are multiples of 16
  } else if (l.bps == 2) {
    for (uint32_t i = 0; i < r.count; ++i) dst[r.x0 + i] = src[i / 4] >> (6 - 2 * (i % 4)) & 3;
  } else if (l.bps == 4) {
    for (uint32_t i = 0; i < r.count; ++i) {
      uint8_t v = (i & 1) ? src[i / 2] & 0x0F : src[i / 2] >> 4;
      if (l.invert) v = 15 - v;
      dst[r.x0 + i] = l.info.gray ? uint8_t(v * 17) : v;
    }
  } else if (l.info.bits == 24) {
    uint8_t* out = dst + 3 * size_t(r.x0);
    if (r.plane < 0) {
      for (uint32_t i = 0; i < r.count; ++i)
        for (unsigned c = 0; c < 3; ++c) out[3 * i + c] = sample(l, src, size_t(i) * r.stride + c);
    } else {
      for (uint32_t i = 0; i < r.count; ++i) out[3 * i + r.plane] = sample(l, src, size_t(i) * r.stride);
    }
  } else {
    for (uint32_t i = 0; i < r.count; ++i) {
      const uint8_t v = sample(l, src, size_t(i) * r.stride);
      dst[r.x0 + i] = l.invert ? uint8_t(255 - v) : v;
    }
  }
}

// Rows done so far when `planes` passes run over the picture one after the other.
uint32_t rows_done(const Layout& l, uint16_t plane, uint32_t rows) {
  return uint32_t((uint64_t(plane) * l.info.height + rows) / l.planes_read);
}

// A reader's buffer: a small one of its own, a larger one from the sink's counted memory within the limit.
class Buffer {
 public:
  uint8_t* take(PixelSink& sink, const Limits& limits, uint64_t bytes) {
    if (bytes <= kSmallBuffer) {
      m_small.resize(size_t(bytes));
      return m_small.data();
    }
    return bytes <= limits.working_memory && bytes <= SIZE_MAX ? sink.working_memory(size_t(bytes)) : nullptr;
  }

 private:
  std::vector<uint8_t> m_small;
};

Status read_strips(TIFF* tif, const Layout& l, PixelSink& sink, uint8_t* line, InputWatch& watch) {
  const unsigned stride = l.separate ? 1 : l.spp;
  const uint64_t line_bytes = uint64_t(TIFFScanlineSize64(tif));
  for (uint16_t p = 0; p < l.planes_read; ++p) {
    for (uint32_t y = 0; y < l.info.height; ++y) {
      if (TIFFReadScanline(tif, line, y, p) < 0) return Status::kMalformed;
      uint8_t* dst = sink.writable_row(y);
      if (!dst) return sink.last_failure();
      convert_run(l, Run{line, 0, l.info.width, stride, l.separate && l.info.bits == 24 ? int(p) : -1}, dst);
      if (const Status s = watch.decoded(line_bytes); s != Status::kOk) return s;
      if (const Status s = sink.progress(rows_done(l, p, y + 1)); s != Status::kOk) return s;
    }
  }
  return Status::kOk;
}

struct Tiles {
  uint32_t width = 0, height = 0;
  uint64_t row_bytes = 0, bytes = 0;
  uint64_t memory = 0;  // what reading one tile takes: the decoded tile, and the stored one when it is copied
};

Status tile_layout(TIFF* tif, const Layout& l, bool mapped, Tiles& t) {
  TIFFGetField(tif, TIFFTAG_TILEWIDTH, &t.width);
  TIFFGetField(tif, TIFFTAG_TILELENGTH, &t.height);
  t.row_bytes = uint64_t(TIFFTileRowSize64(tif));
  t.bytes = uint64_t(TIFFTileSize64(tif));
  if (t.width == 0 || t.height == 0 || t.row_bytes == 0) return Status::kMalformed;
  // From a mapped file libtiff decodes a compressed tile in place; otherwise it reads the tile whole first.
  const uint64_t stored = mapped || l.compression == COMPRESSION_NONE ? 0 : largest_strile(tif);
  t.memory = t.bytes + stored;
  return Status::kOk;
}

// A tile decoded into the buffer: `rows` × `columns` of it belong at (x0, y0) of the picture.
struct DecodedTile {
  const uint8_t* bytes;
  uint32_t x0, y0, columns, rows;
  uint16_t plane;
};

// Decodes every tile in turn, plane after plane, and hands each to `place`.
template <class Place>
Status read_tiles(TIFF* tif, const Layout& l, const Tiles& t, uint8_t* tile, PixelSink& sink, InputWatch& watch,
                  Place place) {
  for (uint16_t p = 0; p < l.planes_read; ++p) {
    for (uint32_t y0 = 0; y0 < l.info.height; y0 += t.height) {
      const uint32_t rows = std::min(t.height, l.info.height - y0);
      for (uint32_t x0 = 0; x0 < l.info.width; x0 += t.width) {
        // Whole tiles are asked for, so that an uncompressed one is read straight into the buffer.
        if (TIFFReadEncodedTile(tif, TIFFComputeTile(tif, x0, y0, 0, p), tile, tmsize_t(t.bytes)) < 0)
          return Status::kMalformed;
        const DecodedTile decoded{tile, x0, y0, std::min(t.width, l.info.width - x0), rows, p};
        if (const Status s = place(decoded); s != Status::kOk) return s;
        if (const Status s = watch.decoded(t.bytes); s != Status::kOk) return s;
      }
      if (const Status s = sink.progress(rows_done(l, p, y0 + rows)); s != Status::kOk) return s;
    }
  }
  return Status::kOk;
}

Status read_native(TIFF* tif, const Layout& l, PixelSink& sink, const Limits& limits, bool mapped,
                   InputWatch& watch) {
  const uint64_t line_bytes = uint64_t(TIFFScanlineSize64(tif));
  const uint64_t samples = l.separate ? 1 : l.spp;
  if (line_bytes < (uint64_t(l.info.width) * samples * l.bps + 7) / 8) return Status::kMalformed;
  Buffer buffer;
  if (!TIFFIsTiled(tif)) {
    uint8_t* line = buffer.take(sink, limits, line_bytes);
    if (!line) return Status::kNoMemory;
    if (const Status s = sink.begin(l.info); s != Status::kOk) return s;
    return read_strips(tif, l, sink, line, watch);
  }
  Tiles t;
  if (const Status s = tile_layout(tif, l, mapped, t); s != Status::kOk) return s;
  if ((uint64_t(t.width) * samples * l.bps) % 8 != 0 || t.bytes < t.row_bytes * t.height) return Status::kMalformed;
  uint8_t* tile = t.memory <= limits.working_memory ? buffer.take(sink, limits, t.bytes) : nullptr;
  if (!tile) return Status::kNoMemory;
  if (const Status s = sink.begin(l.info); s != Status::kOk) return s;
  const unsigned stride = l.separate ? 1 : l.spp;
  return read_tiles(tif, l, t, tile, sink, watch, [&](const DecodedTile& d) {
    const int plane = l.separate && l.info.bits == 24 ? int(d.plane) : -1;
    for (uint32_t r = 0; r < d.rows; ++r) {
      uint8_t* dst = sink.writable_row(d.y0 + r);
      if (!dst) return sink.last_failure();
      convert_run(l, Run{d.bytes + r * t.row_bytes, d.x0, d.columns, stride, plane}, dst);
    }
    return Status::kOk;
  });
}

// ---- Reading through libtiff's colour conversion -------------------------------------------------------------
// CMYK, Lab, YCbCr without JPEG, 2- and 4-bit RGB and the other kinds libtiff can turn into RGBA: libtiff's own
// put routine for the kind converts rows that were decoded here into bounded buffers, and the rows go into the
// picture as they come, flipped as the file's orientation asks.
class RgbaRows {
 public:
  RgbaRows(TIFFRGBAImage& img, const Layout& l, PixelSink& sink, uint32_t* raster)
      : m_img(img), m_info(l.info), m_sink(sink), m_raster(raster) {
    const uint16_t o = img.orientation;
    m_flip_rows = o == ORIENTATION_BOTLEFT || o == ORIENTATION_BOTRIGHT || o == ORIENTATION_LEFTBOT ||
                  o == ORIENTATION_RIGHTBOT;
    m_flip_columns = o == ORIENTATION_TOPRIGHT || o == ORIENTATION_BOTRIGHT || o == ORIENTATION_RIGHTTOP ||
                     o == ORIENTATION_RIGHTBOT;
  }
  // `rows` decoded rows at `src` in one call of the put routine: `columns` pixels of them, `skew` more pixels
  // per row in the source, going to column x0 of picture row y0. The raster holds rows × columns pixels.
  Status put(const uint8_t* src, uint32_t x0, uint32_t y0, uint32_t columns, uint32_t rows, uint32_t skew) {
    m_img.put.contig(&m_img, m_raster, 0, 0, columns, rows, int32_t(skew), 0, const_cast<uint8_t*>(src));
    for (uint32_t r = 0; r < rows; ++r) {
      const uint32_t y = y0 + r;
      uint8_t* dst = m_sink.writable_row(m_flip_rows ? m_info.height - 1 - y : y);
      if (!dst) return m_sink.last_failure();
      const uint32_t* pixel = m_raster + size_t(r) * columns;
      for (uint32_t c = 0; c < columns; ++c) {
        const uint32_t x = m_flip_columns ? m_info.width - 1 - (x0 + c) : x0 + c;
        dst[3 * x] = uint8_t(TIFFGetR(pixel[c]));
        dst[3 * x + 1] = uint8_t(TIFFGetG(pixel[c]));
        dst[3 * x + 2] = uint8_t(TIFFGetB(pixel[c]));
      }
    }
    return Status::kOk;
  }

 private:
  TIFFRGBAImage& m_img;
  const PictureInfo& m_info;
  PixelSink& m_sink;
  uint32_t* m_raster;
  bool m_flip_rows = false, m_flip_columns = false;
};

// Subsampled YCbCr comes in blocks of several rows, which a put routine converts only together.
uint16_t rows_per_block(TIFF* tif, const TIFFRGBAImage& img) {
  uint16_t horizontal = 1, vertical = 1;
  if (img.photometric == PHOTOMETRIC_YCBCR)
    TIFFGetFieldDefaulted(tif, TIFFTAG_YCBCRSUBSAMPLING, &horizontal, &vertical);
  return std::max<uint16_t>(vertical, 1);
}

// Strips row by row, straight from the (mapped) file through a buffer of one row.
Status rgba_strips(TIFF* tif, const Layout& l, PixelSink& sink, const Limits& limits, TIFFRGBAImage& img,
                   InputWatch& watch) {
  const uint64_t line_bytes = uint64_t(TIFFScanlineSize64(tif));
  const uint64_t raster_bytes = uint64_t(l.info.width) * 4;
  Buffer line_buffer, raster_buffer;
  if (line_bytes + raster_bytes > limits.working_memory) return Status::kNoMemory;
  uint8_t* line = line_buffer.take(sink, limits, line_bytes);
  auto* raster = reinterpret_cast<uint32_t*>(raster_buffer.take(sink, limits, raster_bytes));
  if (!line || !raster) return Status::kNoMemory;
  if (const Status s = sink.begin(l.info); s != Status::kOk) return s;
  RgbaRows rows(img, l, sink, raster);
  for (uint32_t y = 0; y < l.info.height; ++y) {
    if (TIFFReadScanline(tif, line, y, 0) < 0) return Status::kMalformed;
    if (const Status s = rows.put(line, 0, y, l.info.width, 1, 0); s != Status::kOk) return s;
    if (const Status s = watch.decoded(line_bytes); s != Status::kOk) return s;
    if (const Status s = sink.progress(y + 1); s != Status::kOk) return s;
  }
  return Status::kOk;
}

// Tiles one at a time; a put routine converts a row of a tile at a time, or the whole tile for YCbCr blocks.
Status rgba_tiles(TIFF* tif, const Layout& l, PixelSink& sink, const Limits& limits, bool mapped,
                  TIFFRGBAImage& img, InputWatch& watch) {
  Tiles t;
  if (const Status s = tile_layout(tif, l, mapped, t); s != Status::kOk) return s;
  const bool blocks = rows_per_block(tif, img) > 1;
  if (!blocks && t.bytes < t.row_bytes * t.height) return Status::kMalformed;
  const uint64_t raster_bytes = uint64_t(t.width) * (blocks ? t.height : 1) * 4;
  if (t.memory + raster_bytes > limits.working_memory) return Status::kNoMemory;
  Buffer tile_buffer, raster_buffer;
  uint8_t* tile = tile_buffer.take(sink, limits, t.bytes);
  auto* raster = reinterpret_cast<uint32_t*>(raster_buffer.take(sink, limits, raster_bytes));
  if (!tile || !raster) return Status::kNoMemory;
  if (const Status s = sink.begin(l.info); s != Status::kOk) return s;
  RgbaRows rows(img, l, sink, raster);
  return read_tiles(tif, l, t, tile, sink, watch, [&](const DecodedTile& d) {
    const uint32_t skew = t.width - d.columns;
    if (blocks) return rows.put(d.bytes, d.x0, d.y0, d.columns, d.rows, skew);
    for (uint32_t r = 0; r < d.rows; ++r)
      if (const Status s = rows.put(d.bytes + r * t.row_bytes, d.x0, d.y0 + r, d.columns, 1, skew); s != Status::kOk)
        return s;
    return Status::kOk;
  });
}

// Separate planes, subsampled YCbCr strips and old-style JPEG: libtiff decodes a whole strip per band of rows.
Status rgba_strip_bands(TIFF* tif, const Layout& l, PixelSink& sink, const Limits& limits, TIFFRGBAImage& img,
                        InputWatch& watch) {
  uint32_t band = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &band);
  band = std::clamp<uint32_t>(band, 1, l.info.height);
  const uint64_t strip = uint64_t(TIFFStripSize64(tif));
  const uint64_t raster_bytes = uint64_t(band) * l.info.width * 4;
  if (strip + raster_bytes > limits.working_memory) return Status::kNoMemory;
  Buffer buffer;
  auto* raster = reinterpret_cast<uint32_t*>(buffer.take(sink, limits, raster_bytes));
  if (!raster) return Status::kNoMemory;
  img.req_orientation = ORIENTATION_TOPLEFT;
  if (const Status s = sink.begin(l.info); s != Status::kOk) return s;
  for (uint32_t y0 = 0; y0 < l.info.height; y0 += band) {
    const uint32_t rows = std::min(band, l.info.height - y0);
    img.row_offset = int(y0);
    img.col_offset = 0;
    if (!TIFFRGBAImageGet(&img, raster, l.info.width, rows)) return Status::kMalformed;
    for (uint32_t r = 0; r < rows; ++r) {
      uint8_t* dst = sink.writable_row(y0 + r);
      if (!dst) return sink.last_failure();
      const uint32_t* src = raster + size_t(r) * l.info.width;
      for (uint32_t x = 0; x < l.info.width; ++x) {
        dst[3 * x] = uint8_t(TIFFGetR(src[x]));
        dst[3 * x + 1] = uint8_t(TIFFGetG(src[x]));
        dst[3 * x + 2] = uint8_t(TIFFGetB(src[x]));
      }
    }
    if (const Status s = watch.decoded(raster_bytes); s != Status::kOk) return s;
    if (const Status s = sink.progress(y0 + rows); s != Status::kOk) return s;
  }
  return Status::kOk;
}

Status read_rgba(TIFF* tif, const Layout& l, PixelSink& sink, const Limits& limits, bool mapped,
                 InputWatch& watch) {
  char message[1024];
  TIFFRGBAImage img;
  if (!TIFFRGBAImageBegin(&img, tif, 1, message)) return Status::kUnsupported;
  Status status;
  if (img.isContig && TIFFIsTiled(tif)) status = rgba_tiles(tif, l, sink, limits, mapped, img, watch);
  else if (img.isContig && rows_per_block(tif, img) == 1 && l.compression != COMPRESSION_OJPEG)
    status = rgba_strips(tif, l, sink, limits, img, watch);
  else status = rgba_strip_bands(tif, l, sink, limits, img, watch);
  TIFFRGBAImageEnd(&img);
  return status;
}

tmsize_t allocation_cap(const Limits& limits) {
  return tmsize_t(std::clamp<uint64_t>(limits.working_memory, kSmallBuffer, kMaxTiffAllocation));
}

}  // namespace

Status describe_tiff(InputStream& in, Description& out, const Limits& limits) {
  TiffClient client{&in};
  TiffPtr tif = open_tiff_client(client, "r", allocation_cap(limits));
  if (!tif) return Status::kMalformed;
  Layout l;
  if (const Status s = inspect(tif.get(), l, limits); s != Status::kOk) return s;
  out = l.description;
  return Status::kOk;
}

Status read_tiff(InputStream& in, PixelSink& sink, const Limits& limits) {
  TiffClient client{&in};
  TiffPtr tif = open_tiff_client(client, "r", allocation_cap(limits));
  if (!tif) return Status::kMalformed;
  Layout l;
  if (const Status s = inspect(tif.get(), l, limits); s != Status::kOk) return s;
  if (const Status s = check_striles(tif.get(), l, in.size()); s != Status::kOk) return s;
  InputWatch watch(in);
  const Status status = l.path == Path::kNative ? read_native(tif.get(), l, sink, limits, client.mapped, watch)
                                                : read_rgba(tif.get(), l, sink, limits, client.mapped, watch);
  return watch.finish(status);
}

}  // namespace format
