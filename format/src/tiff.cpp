// TIFF through libtiff: bilevel, 2/4/8-bit palette and gray, RGB of 8 or 16 bits, strips and tiles, and every
// other kind libtiff can turn into RGBA (CMYK, YCbCr, JPEG, separate planes …); the first page only.
// libtiff never prints or aborts here: its messages go to a per-file handler and its allocations are capped.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <vector>

#include "codec.h"

namespace format {
namespace {

constexpr tmsize_t kMaxTiffAllocation = tmsize_t(512) << 20;

// ---- libtiff on our streams --------------------------------------------------------------------------------
struct Client {
  InputStream* in = nullptr;
  OutputStream* out = nullptr;
  uint64_t pos = 0;
  bool failed = false;
};

tsize_t client_read(thandle_t h, tdata_t buf, tsize_t n) {
  auto* c = static_cast<Client*>(h);
  const size_t got = c->in ? c->in->read_at(c->pos, buf, size_t(n)) : c->out->read_at(c->pos, buf, size_t(n));
  c->pos += got;
  return tsize_t(got);
}

tsize_t client_write(thandle_t h, tdata_t buf, tsize_t n) {
  auto* c = static_cast<Client*>(h);
  if (!c->out || !c->out->seek(c->pos) || !c->out->write(buf, size_t(n))) {
    c->failed = true;
    return 0;
  }
  c->pos += uint64_t(n);
  return n;
}

toff_t client_size(thandle_t h) {
  auto* c = static_cast<Client*>(h);
  return c->in ? c->in->size() : c->out->size();
}

toff_t client_seek(thandle_t h, toff_t offset, int whence) {
  auto* c = static_cast<Client*>(h);
  const int64_t base = whence == SEEK_CUR ? int64_t(c->pos) : whence == SEEK_END ? int64_t(client_size(h)) : 0;
  const int64_t to = base + int64_t(offset);
  if (to < 0) return toff_t(-1);
  c->pos = uint64_t(to);
  return c->pos;
}

int client_close(thandle_t) { return 0; }
int client_map(thandle_t, tdata_t*, toff_t*) { return 0; }
void client_unmap(thandle_t, tdata_t, toff_t) {}

int quiet_handler(TIFF*, void* user, const char*, const char*, va_list) {
  if (user) static_cast<Client*>(user)->failed = true;
  return 1;
}
int quiet_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr open_client(Client& client, const char* mode, tmsize_t max_allocation) {
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(opts, quiet_handler, &client);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, quiet_warning, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, max_allocation);
  TIFF* tif = TIFFClientOpenExt("picture", mode, &client, client_read, client_write, client_seek, client_close,
                                client_size, client_map, client_unmap, opts);
  TIFFOpenOptionsFree(opts);
  return TiffPtr(tif);
}

bool recognise(const uint8_t* head, size_t size) {
  if (size < 4) return false;
  return (head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
         (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43));
}

// ---- Reading -----------------------------------------------------------------------------------------------
enum class Path { kNative, kRgba };

struct Layout {
  Path path = Path::kRgba;
  uint16_t bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
  uint16_t compression = COMPRESSION_NONE;
  bool invert = false;  // min-is-white gray
  PictureInfo info;
  Description description;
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

  const bool contig = l.spp == 1 || l.planar == PLANARCONFIG_CONTIG;
  const bool gray = l.photometric == PHOTOMETRIC_MINISBLACK || l.photometric == PHOTOMETRIC_MINISWHITE;
  const bool small = l.bps == 1 || l.bps == 2 || l.bps == 4;
  l.path = Path::kRgba;
  if (format == SAMPLEFORMAT_UINT && contig) {
    if (gray && ((small && l.spp == 1) || l.bps == 8 || l.bps == 16)) l.path = Path::kNative;
    if (l.photometric == PHOTOMETRIC_PALETTE && l.spp == 1 && (small || l.bps == 8)) l.path = Path::kNative;
    if (l.photometric == PHOTOMETRIC_RGB && l.spp >= 3 && (l.bps == 8 || l.bps == 16)) l.path = Path::kNative;
  }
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
  const uint8_t code = compression_code(l.compression);
  // A file in a scheme this library does not write is saved again with LZW, which loses nothing.
  pi.file_type = file_type_word(kFormatTiff, code > kCompressLzw ? uint8_t(kCompressLzw) : code);

  Description& d = l.description;
  d.info = pi;
  d.compression = code;
  d.planes = uint8_t(std::min<uint16_t>(l.spp, 255));
  d.image_type = l.path == Path::kRgba || pi.bits == 24 ? (l.spp >= 4 && l.bps == 8 ? 11 : 6)
                                                        : image_type_of(pi.bits, pi.gray);
  char* software = nullptr;
  if (TIFFGetField(tif, TIFFTAG_SOFTWARE, &software) && software) d.software.assign(software, strnlen(software, 127));
  return Status::kOk;
}

// Turns one row of packed file samples into a storage row.
void convert_row(const Layout& l, const uint8_t* src, uint8_t* dst) {
  const uint32_t width = l.info.width;
  const unsigned spp = l.spp;
  if (l.bps == 1) {
    std::memcpy(dst, src, (width + 7) / 8);
  } else if (l.bps == 2) {
    for (uint32_t x = 0; x < width; ++x) dst[x] = src[x / 4] >> (6 - 2 * (x % 4)) & 3;
  } else if (l.bps == 4) {
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t v = (x & 1) ? src[x / 2] & 0x0F : src[x / 2] >> 4;
      if (l.invert) v = 15 - v;
      dst[x] = l.info.gray ? uint8_t(v * 17) : v;
    }
  } else if (l.info.bits == 24) {
    // 16-bit samples arrive in the machine's byte order; their high byte is the 8-bit sample.
    for (uint32_t x = 0; x < width; ++x)
      for (unsigned c = 0; c < 3; ++c)
        dst[3 * x + c] = l.bps == 8 ? src[size_t(x) * spp + c]
                                    : uint8_t(reinterpret_cast<const uint16_t*>(src)[size_t(x) * spp + c] >> 8);
  } else {
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t v = l.bps == 8 ? src[size_t(x) * spp]
                                   : uint8_t(reinterpret_cast<const uint16_t*>(src)[size_t(x) * spp] >> 8);
      dst[x] = l.invert ? uint8_t(255 - v) : v;
    }
  }
}

Status deliver(const Layout& l, PixelSink& sink, uint32_t y, const uint8_t* src) {
  uint8_t* dst = sink.writable_row(y);
  if (!dst) return sink.last_failure();
  convert_row(l, src, dst);
  return sink.progress(y + 1);
}

Status read_native(TIFF* tif, const Layout& l, PixelSink& sink) {
  const uint64_t row_size = uint64_t(TIFFScanlineSize64(tif));
  const uint64_t expected = (uint64_t(l.info.width) * l.spp * l.bps + 7) / 8;
  if (row_size < expected) return Status::kMalformed;
  if (!TIFFIsTiled(tif)) {
    std::vector<uint64_t> line((row_size + 7) / 8);  // 8-byte aligned for 16-bit samples
    for (uint32_t y = 0; y < l.info.height; ++y) {
      if (TIFFReadScanline(tif, line.data(), y, 0) < 0) return Status::kMalformed;
      if (const Status s = deliver(l, sink, y, reinterpret_cast<uint8_t*>(line.data())); s != Status::kOk) return s;
    }
    return Status::kOk;
  }
  uint32_t tile_width = 0, tile_height = 0;
  TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tile_width);
  TIFFGetField(tif, TIFFTAG_TILELENGTH, &tile_height);
  const uint64_t tile_row = uint64_t(TIFFTileRowSize64(tif));
  const uint64_t tile_size = uint64_t(TIFFTileSize64(tif));
  if (tile_width == 0 || tile_height == 0 || tile_row == 0 || (uint64_t(tile_width) * l.spp * l.bps) % 8 != 0 ||
      tile_size < tile_row * tile_height)
    return Status::kMalformed;
  const uint32_t band_rows = std::min(tile_height, l.info.height);
  if (row_size * band_rows > uint64_t(kMaxTiffAllocation) || tile_size > uint64_t(kMaxTiffAllocation))
    return Status::kTooLarge;
  std::vector<uint64_t> band((row_size * band_rows + 7) / 8), tile((tile_size + 7) / 8);
  auto* band_bytes = reinterpret_cast<uint8_t*>(band.data());
  for (uint32_t y0 = 0; y0 < l.info.height; y0 += tile_height) {
    const uint32_t rows = std::min(tile_height, l.info.height - y0);
    for (uint32_t x0 = 0; x0 < l.info.width; x0 += tile_width) {
      if (TIFFReadTile(tif, tile.data(), x0, y0, 0, 0) < 0) return Status::kMalformed;
      const uint64_t at = uint64_t(x0) * l.spp * l.bps / 8;
      const uint64_t bytes = std::min(tile_row, row_size - at);
      for (uint32_t r = 0; r < rows; ++r)
        std::memcpy(band_bytes + r * row_size + at, reinterpret_cast<uint8_t*>(tile.data()) + r * tile_row, bytes);
    }
    for (uint32_t r = 0; r < rows; ++r)
      if (const Status s = deliver(l, sink, y0 + r, band_bytes + r * row_size); s != Status::kOk) return s;
  }
  return Status::kOk;
}

Status read_rgba(TIFF* tif, const Layout& l, PixelSink& sink) {
  char message[1024];
  TIFFRGBAImage img;
  if (!TIFFRGBAImageBegin(&img, tif, 1, message)) return Status::kUnsupported;
  img.req_orientation = ORIENTATION_TOPLEFT;
  uint32_t band = 0;
  if (TIFFIsTiled(tif)) TIFFGetField(tif, TIFFTAG_TILELENGTH, &band);
  else TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &band);
  band = std::clamp<uint32_t>(band, 1, l.info.height);
  Status status = Status::kOk;
  if (uint64_t(band) * l.info.width * 4 > uint64_t(kMaxTiffAllocation)) status = Status::kTooLarge;
  std::vector<uint32_t> raster(status == Status::kOk ? size_t(band) * l.info.width : 0);
  for (uint32_t y0 = 0; status == Status::kOk && y0 < l.info.height; y0 += band) {
    const uint32_t rows = std::min(band, l.info.height - y0);
    img.row_offset = int(y0);
    img.col_offset = 0;
    if (!TIFFRGBAImageGet(&img, raster.data(), l.info.width, rows)) {
      status = Status::kMalformed;
      break;
    }
    for (uint32_t r = 0; status == Status::kOk && r < rows; ++r) {
      uint8_t* dst = sink.writable_row(y0 + r);
      if (!dst) {
        status = sink.last_failure();
        break;
      }
      const uint32_t* src = raster.data() + size_t(r) * l.info.width;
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
  return tmsize_t(std::min<uint64_t>(uint64_t(kMaxTiffAllocation), limits.max_pixels * 8));
}

Status describe(InputStream& in, Description& out, const Limits& limits) {
  Client client{&in};
  TiffPtr tif = open_client(client, "rm", allocation_cap(limits));
  if (!tif) return Status::kMalformed;
  Layout l;
  if (const Status s = inspect(tif.get(), l, limits); s != Status::kOk) return s;
  out = l.description;
  return Status::kOk;
}

Status read(InputStream& in, PixelSink& sink, const Limits& limits) {
  Client client{&in};
  TiffPtr tif = open_client(client, "rm", allocation_cap(limits));
  if (!tif) return Status::kMalformed;
  Layout l;
  if (const Status s = inspect(tif.get(), l, limits); s != Status::kOk) return s;
  if (const Status s = sink.begin(l.info); s != Status::kOk) return s;
  return l.path == Path::kNative ? read_native(tif.get(), l, sink) : read_rgba(tif.get(), l, sink);
}

// ---- Writing -----------------------------------------------------------------------------------------------
uint16_t luminance(const Rgb& c) { return uint16_t(c.red * 30 + c.green * 59 + c.blue * 11); }

struct WriteLayout {
  uint16_t bps = 8, spp = 1, photometric = PHOTOMETRIC_MINISBLACK;
  bool invert_bits = false;  // a bilevel picture whose set bits are white, written as min-is-white
  bool gray16 = false;
};

Status write(OutputStream& out, PixelSource& source, uint8_t compression) {
  const PictureInfo& pi = source.info();
  uint16_t scheme = COMPRESSION_NONE;
  switch (compression) {
    case kCompressNone: break;
    case kCompressLzw: scheme = COMPRESSION_LZW; break;
    case kCompressPackBits: scheme = COMPRESSION_PACKBITS; break;
    case kCompressCcitt: scheme = COMPRESSION_CCITTFAX4; break;
    default: return Status::kCannotSave;
  }
  WriteLayout w;
  const bool black_white = pi.bits == 1 && ((pi.palette[0] == Rgb{} && pi.palette[1] == Rgb{255, 255, 255, 0}) ||
                                             (pi.palette[1] == Rgb{} && pi.palette[0] == Rgb{255, 255, 255, 0}));
  if (scheme == COMPRESSION_CCITTFAX4) {
    // Fax coding knows only black and white: the darker entry becomes black, written min-is-white.
    if (pi.bits != 1) return Status::kCannotSave;
    w.bps = 1;
    w.photometric = PHOTOMETRIC_MINISWHITE;
    w.invert_bits = luminance(pi.palette[0]) < luminance(pi.palette[1]);
  } else if (pi.bits == 1 && black_white) {
    w.bps = 1;
    w.photometric = pi.palette[0] == Rgb{} ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE;
  } else if (pi.bits <= 8 && !pi.gray) {
    w.bps = pi.bits;
    w.photometric = PHOTOMETRIC_PALETTE;
  } else if (pi.gray) {
    w.bps = pi.bits == 4 ? 4 : 8;
    w.gray16 = pi.bits == 4;
  } else {
    w.spp = 3;
    w.photometric = PHOTOMETRIC_RGB;
  }

  Client client{nullptr, &out};
  TiffPtr holder = open_client(client, "w", kMaxTiffAllocation);
  TIFF* tif = holder.get();
  if (!tif) return Status::kWriteError;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, pi.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, pi.height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, w.bps);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, w.spp);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, w.photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, scheme);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  TIFFSetField(tif, TIFFTAG_SOFTWARE, "Tavrin");
  if (pi.xdpi && pi.ydpi) {
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(pi.xdpi));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(pi.ydpi));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  }
  if (w.photometric == PHOTOMETRIC_PALETTE) {
    std::vector<uint16_t> r(1u << w.bps), g(r.size()), b(r.size());
    for (size_t i = 0; i < r.size(); ++i) {
      r[i] = uint16_t(pi.palette[i].red * 257);
      g[i] = uint16_t(pi.palette[i].green * 257);
      b[i] = uint16_t(pi.palette[i].blue * 257);
    }
    TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
  }

  const size_t line_bytes = (size_t(pi.width) * w.spp * w.bps + 7) / 8;
  std::vector<uint8_t> line(line_bytes);
  Status status = Status::kOk;
  for (uint32_t y = 0; status == Status::kOk && y < pi.height; ++y) {
    const uint8_t* src = source.row(y);
    if (!src) {
      status = source.last_failure();
      break;
    }
    std::fill(line.begin(), line.end(), 0);
    if (w.bps == 1) {
      for (size_t i = 0; i < line_bytes; ++i) line[i] = w.invert_bits ? uint8_t(~src[i]) : src[i];
      if (pi.width % 8) line[line_bytes - 1] &= uint8_t(0xFF << (8 - pi.width % 8));
    } else if (w.bps == 2 || w.bps == 4) {
      const unsigned per_byte = 8 / w.bps;
      for (uint32_t x = 0; x < pi.width; ++x) {
        const uint8_t v = (w.gray16 ? gray16_index(src[x]) : src[x]) & ((1u << w.bps) - 1);
        line[x / per_byte] |= uint8_t(v << (8 - w.bps * (x % per_byte + 1)));
      }
    } else {
      std::memcpy(line.data(), src, line_bytes);
    }
    if (TIFFWriteScanline(tif, line.data(), y, 0) < 0 || client.failed) status = Status::kWriteError;
    else status = source.progress(y + 1);
  }
  if (status == Status::kOk && (!TIFFWriteDirectory(tif) || client.failed)) status = Status::kWriteError;
  return status;
}

}  // namespace

const Codec kTiffCodec = {kFormatTiff, "TIFF", recognise, describe, read, write};

}  // namespace format
