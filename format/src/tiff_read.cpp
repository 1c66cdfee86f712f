// Reading TIFF through libtiff: the first page, bilevel, 2/4/8-bit palette and gray, RGB of 8 or 16 bits in one
// plane or three, JPEG as RGB, strips and tiles, and every other kind libtiff can turn into RGBA (CMYK, Lab …).
// Rows go into the picture as they are decoded, so no buffer grows with the picture; the few that grow with a tile
// or a strip come from the sink's counted memory. A strip or tile that its bytes could never fill is damage.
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

// Keeps a mapped input from holding every page it has been read from.
class PageRelease {
 public:
  explicit PageRelease(InputStream& in) : m_in(in) {}
  void decoded(uint64_t bytes) {
    m_since += bytes;
    if (m_since < kReleaseEvery) return;
    m_in.release_mapped_pages();
    m_since = 0;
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

Status read_strips(TIFF* tif, const Layout& l, PixelSink& sink, uint8_t* line, PageRelease& pages) {
  const unsigned stride = l.separate ? 1 : l.spp;
  const uint64_t line_bytes = uint64_t(TIFFScanlineSize64(tif));
  for (uint16_t p = 0; p < l.planes_read; ++p) {
    for (uint32_t y = 0; y < l.info.height; ++y) {
      if (TIFFReadScanline(tif, line, y, p) < 0) return Status::kMalformed;
      uint8_t* dst = sink.writable_row(y);
      if (!dst) return sink.last_failure();
      convert_run(l, Run{line, 0, l.info.width, stride, l.separate && l.info.bits == 24 ? int(p) : -1}, dst);
      pages.decoded(line_bytes);
      if (const Status s = sink.progress(rows_done(l, p, y + 1)); s != Status::kOk) return s;
    }
  }
  return Status::kOk;
}

Status read_tiles(TIFF* tif, const Layout& l, PixelSink& sink, uint8_t* tile) {
  uint32_t tile_width = 0, tile_height = 0;
  TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tile_width);
  TIFFGetField(tif, TIFFTAG_TILELENGTH, &tile_height);
  const uint64_t tile_row = uint64_t(TIFFTileRowSize64(tif));
  const unsigned stride = l.separate ? 1 : l.spp;
  for (uint16_t p = 0; p < l.planes_read; ++p) {
    for (uint32_t y0 = 0; y0 < l.info.height; y0 += tile_height) {
      const uint32_t rows = std::min(tile_height, l.info.height - y0);
      for (uint32_t x0 = 0; x0 < l.info.width; x0 += tile_width) {
        // Whole tiles are asked for, so that an uncompressed one is read straight into the buffer.
        const uint32_t index = TIFFComputeTile(tif, x0, y0, 0, p);
        if (TIFFReadEncodedTile(tif, index, tile, tmsize_t(tile_row * tile_height)) < 0) return Status::kMalformed;
        const uint32_t columns = std::min(tile_width, l.info.width - x0);
        const int plane = l.separate && l.info.bits == 24 ? int(p) : -1;
        for (uint32_t r = 0; r < rows; ++r) {
          uint8_t* dst = sink.writable_row(y0 + r);
          if (!dst) return sink.last_failure();
          convert_run(l, Run{tile + r * tile_row, x0, columns, stride, plane}, dst);
        }
      }
      if (const Status s = sink.progress(rows_done(l, p, y0 + rows)); s != Status::kOk) return s;
    }
  }
  return Status::kOk;
}

Status read_native(TIFF* tif, const Layout& l, PixelSink& sink, const Limits& limits, PageRelease& pages) {
  const uint64_t line_bytes = uint64_t(TIFFScanlineSize64(tif));
  const uint64_t samples = l.separate ? 1 : l.spp;
  if (line_bytes < (uint64_t(l.info.width) * samples * l.bps + 7) / 8) return Status::kMalformed;
  Buffer buffer;
  if (!TIFFIsTiled(tif)) {
    uint8_t* line = buffer.take(sink, limits, line_bytes);
    if (!line) return Status::kNoMemory;
    if (const Status s = sink.begin(l.info); s != Status::kOk) return s;
    return read_strips(tif, l, sink, line, pages);
  }
  uint32_t tile_width = 0, tile_height = 0;
  TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tile_width);
  TIFFGetField(tif, TIFFTAG_TILELENGTH, &tile_height);
  const uint64_t tile_row = uint64_t(TIFFTileRowSize64(tif));
  const uint64_t tile_size = uint64_t(TIFFTileSize64(tif));
  if (tile_width == 0 || tile_height == 0 || tile_row == 0 || (uint64_t(tile_width) * samples * l.bps) % 8 != 0 ||
      tile_size < tile_row * tile_height)
    return Status::kMalformed;
  // A compressed tile is read whole beside the decoded one, in libtiff's own buffer.
  const uint64_t stored = l.compression == COMPRESSION_NONE ? 0 : largest_strile(tif);
  uint8_t* tile = stored + tile_size <= limits.working_memory ? buffer.take(sink, limits, tile_size) : nullptr;
  if (!tile) return Status::kNoMemory;
  if (const Status s = sink.begin(l.info); s != Status::kOk) return s;
  return read_tiles(tif, l, sink, tile);
}

// ---- Reading through RGBA ------------------------------------------------------------------------------------
Status read_rgba(TIFF* tif, const Layout& l, PixelSink& sink, const Limits& limits, PageRelease& pages) {
  uint32_t band = 0;
  if (TIFFIsTiled(tif)) TIFFGetField(tif, TIFFTAG_TILELENGTH, &band);
  else TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &band);
  band = std::clamp<uint32_t>(band, 1, l.info.height);
  // libtiff decodes a whole strip or tile per call beside the band of RGBA pixels it fills.
  const uint64_t strile = uint64_t(TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif));
  const uint64_t raster_bytes = uint64_t(band) * l.info.width * 4;
  if (strile > limits.working_memory) return Status::kNoMemory;
  Buffer buffer;
  auto* raster = reinterpret_cast<uint32_t*>(buffer.take(sink, limits, raster_bytes));
  if (!raster || raster_bytes + strile > limits.working_memory) return Status::kNoMemory;
  char message[1024];
  TIFFRGBAImage img;
  if (!TIFFRGBAImageBegin(&img, tif, 1, message)) return Status::kUnsupported;
  img.req_orientation = ORIENTATION_TOPLEFT;
  Status status = sink.begin(l.info);
  for (uint32_t y0 = 0; status == Status::kOk && y0 < l.info.height; y0 += band) {
    const uint32_t rows = std::min(band, l.info.height - y0);
    img.row_offset = int(y0);
    img.col_offset = 0;
    if (!TIFFRGBAImageGet(&img, raster, l.info.width, rows)) {
      status = Status::kMalformed;
      break;
    }
    pages.decoded(uint64_t(rows) * l.info.width * 4);
    for (uint32_t r = 0; status == Status::kOk && r < rows; ++r) {
      uint8_t* dst = sink.writable_row(y0 + r);
      if (!dst) {
        status = sink.last_failure();
        break;
      }
      const uint32_t* src = raster + size_t(r) * l.info.width;
      for (uint32_t x = 0; x < l.info.width; ++x) {
        dst[3 * x] = uint8_t(TIFFGetR(src[x]));
        dst[3 * x + 1] = uint8_t(TIFFGetG(src[x]));
        dst[3 * x + 2] = uint8_t(TIFFGetB(src[x]));
      }
      status = sink.progress(y0 + r + 1);
    }
  }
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
  client.map = false;
  TiffPtr tif = open_tiff_client(client, "r", allocation_cap(limits));
  if (!tif) return Status::kMalformed;
  if (!TIFFIsTiled(tif.get())) {
    // Strips are decoded straight from the mapped file; tiles are read whole into buffers that are counted.
    tif.reset();
    client = TiffClient{&in};
    tif = open_tiff_client(client, "r", allocation_cap(limits));
    if (!tif) return Status::kMalformed;
  }
  Layout l;
  if (const Status s = inspect(tif.get(), l, limits); s != Status::kOk) return s;
  if (const Status s = check_striles(tif.get(), l, in.size()); s != Status::kOk) return s;
  PageRelease pages(in);
  const Status status = l.path == Path::kNative ? read_native(tif.get(), l, sink, limits, pages)
                                                : read_rgba(tif.get(), l, sink, limits, pages);
  in.release_mapped_pages();
  return status;
}

}  // namespace format
