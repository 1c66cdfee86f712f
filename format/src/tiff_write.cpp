// Writing TIFF through libtiff: bilevel, palette, gray and RGB, uncompressed, PackBits, LZW or CCITT Group 4.
// LZW strips carry the horizontal predictor and several rows, because LZW without them grows a photograph.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codec.h"
#include "tiff_client.h"
#include "tiff_codec.h"

namespace format {
namespace {

// Writes a PixelSource as a one-directory TIFF. layout_for chooses the sample depth and
// photometric meaning from the picture and the scheme, and both the tags from set_fields and the
// bytes from pack_row follow that one WriteLayout, so they agree. write_tiff sets the tags before
// the first scanline, because libtiff fixes its strip layout and coder then. It packs and writes
// rows from the top down, then writes the directory.
constexpr tmsize_t kMaxWriteAllocation = tmsize_t(64) << 20;
// Uncompressed bytes per LZW strip: enough for the code table to fill and pay off, small for any reader.
constexpr uint64_t kLzwStripBytes = 64 * 1024;

// The weights add up to 100, so white gives 25500 and the sum fits 16 bits; the scale doesn't
// matter because results are only compared with each other.
uint16_t luminance(const Rgb& c) { return uint16_t(c.red * 30 + c.green * 59 + c.blue * 11); }

struct WriteLayout {
  uint16_t bps = 8, spp = 1, photometric = PHOTOMETRIC_MINISBLACK;
  bool invert_bits = false;  // a bilevel picture whose set bits are white, written as min-is-white
  bool gray16 = false;
};

WriteLayout layout_for(const PictureInfo& pi, uint16_t scheme) {
  WriteLayout w;
  // Both entries must match exactly, so a pair such as dark blue and white takes the palette
  // branch and keeps its colours.
  const bool black_white = pi.bits == 1 && ((pi.palette[0] == Rgb{} && pi.palette[1] == Rgb{255, 255, 255, 0}) ||
                                             (pi.palette[1] == Rgb{} && pi.palette[0] == Rgb{255, 255, 255, 0}));
  if (scheme == COMPRESSION_CCITTFAX4) {
    // Fax coding knows only black and white: the darker entry becomes black, written min-is-white.
    w.bps = 1;
    w.photometric = PHOTOMETRIC_MINISWHITE;
    // With entry 0 black and entry 1 white, 0 < 25500 inverts the bits: white pixels become 0,
    // which min-is-white shows as white.
    w.invert_bits = luminance(pi.palette[0]) < luminance(pi.palette[1]);
  } else if (pi.bits == 1 && black_white) {
    w.bps = 1;
    w.photometric = pi.palette[0] == Rgb{} ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE;
  } else if (pi.bits <= 8 && !pi.gray) {
    w.bps = pi.bits;
    w.photometric = PHOTOMETRIC_PALETTE;
  } else if (pi.gray) {
    w.bps = pi.bits == 4 ? 4 : 8;
    // These rows hold a byte per pixel, which pack_row reduces to a 4-bit level through
    // gray16_index.
    w.gray16 = pi.bits == 4;
  } else {
    w.spp = 3;
    w.photometric = PHOTOMETRIC_RGB;
  }
  return w;
}

void set_fields(TIFF* tif, const PictureInfo& pi, const WriteLayout& w, uint16_t scheme) {
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, pi.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, pi.height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, w.bps);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, w.spp);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, w.photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, scheme);
  uint32_t rows_per_strip = TIFFDefaultStripSize(tif, 0);
  if (scheme == COMPRESSION_LZW) {
    // Differencing only helps samples that are levels; palette indexes have no order to exploit.
    if (w.bps == 8 && w.photometric != PHOTOMETRIC_PALETTE) TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    const uint64_t line = std::max<uint64_t>(1, uint64_t(TIFFScanlineSize64(tif)));
    // A 1000-pixel RGB line takes 3000 bytes, so a strip gets 65536 / 3000 = 21 rows. A line over
    // 64 KB would give 0 and is raised to one row.
    rows_per_strip = uint32_t(std::clamp<uint64_t>(kLzwStripBytes / line, 1, pi.height));
  }
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rows_per_strip);
  TIFFSetField(tif, TIFFTAG_SOFTWARE, "Tavrin");
  if (pi.xdpi && pi.ydpi) {
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(pi.xdpi));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(pi.ydpi));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  }
  if (w.photometric == PHOTOMETRIC_PALETTE) {
    std::vector<uint16_t> r(1u << w.bps), g(r.size()), b(r.size());
    for (size_t i = 0; i < r.size(); ++i) {
      // TIFF colour maps hold 16-bit values; 257 maps 255 to exactly 65535 and 0 to 0.
      r[i] = uint16_t(pi.palette[i].red * 257);
      g[i] = uint16_t(pi.palette[i].green * 257);
      b[i] = uint16_t(pi.palette[i].blue * 257);
    }
    TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
  }
}

void pack_row(const PictureInfo& pi, const WriteLayout& w, const uint8_t* src, std::vector<uint8_t>& line) {
  // The 2-bit and 4-bit branch ORs pixels into the line, so bits left from the previous row must
  // go first.
  std::fill(line.begin(), line.end(), 0);
  const size_t line_bytes = line.size();
  if (w.bps == 1) {
    for (size_t i = 0; i < line_bytes; ++i) line[i] = w.invert_bits ? uint8_t(~src[i]) : src[i];
    // Clears the padding after the last pixel, which inversion may have set: width 45 leaves 5
    // pixels in the last byte, mask 0xF8.
    if (pi.width % 8) line[line_bytes - 1] &= uint8_t(0xFF << (8 - pi.width % 8));
  } else if (w.bps == 2 || w.bps == 4) {
    const unsigned per_byte = 8 / w.bps;
    for (uint32_t x = 0; x < pi.width; ++x) {
      const uint8_t v = (w.gray16 ? gray16_index(src[x]) : src[x]) & ((1u << w.bps) - 1);
      // The leftmost pixel takes the high bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
      line[x / per_byte] |= uint8_t(v << (8 - w.bps * (x % per_byte + 1)));
    }
  } else {
    std::memcpy(line.data(), src, line_bytes);
  }
}

}  // namespace

Status write_tiff(OutputStream& out, PixelSource& source, uint8_t compression) {
  const PictureInfo& pi = source.info();
  uint16_t scheme = COMPRESSION_NONE;
  switch (compression) {
    case kCompressNone: break;
    case kCompressLzw: scheme = COMPRESSION_LZW; break;
    case kCompressPackBits: scheme = COMPRESSION_PACKBITS; break;
    case kCompressCcitt: scheme = COMPRESSION_CCITTFAX4; break;
    default: return Status::kCannotSave;
  }
  if (scheme == COMPRESSION_CCITTFAX4 && pi.bits != 1) return Status::kCannotSave;
  const WriteLayout w = layout_for(pi, scheme);

  // Declared before holder so that it is destroyed after it.
  TiffClient client{nullptr, &out};
  TiffPtr holder = open_tiff_client(client, "w", kMaxWriteAllocation);
  TIFF* tif = holder.get();
  if (!tif) return Status::kWriteError;
  set_fields(tif, pi, w, scheme);

  // Rounds up to whole bytes: 45 one-bit pixels need 6.
  std::vector<uint8_t> line((size_t(pi.width) * w.spp * w.bps + 7) / 8);
  Status status = Status::kOk;
  for (uint32_t y = 0; status == Status::kOk && y < pi.height; ++y) {
    const uint8_t* src = source.row(y);
    if (!src) {
      status = source.last_failure();
      break;
    }
    // Horizontal differencing changes the row buffer in place, so libtiff gets this scratch line
    // and not the source's row.
    pack_row(pi, w, src, line);
    if (TIFFWriteScanline(tif, line.data(), y, 0) < 0 || client.failed) status = Status::kWriteError;
    else status = source.progress(y + 1);
  }
  // Written explicitly because TIFFClose returns nothing, so a failure there couldn't reach the
  // caller.
  if (status == Status::kOk && (!TIFFWriteDirectory(tif) || client.failed)) status = Status::kWriteError;
  return status;
}

}  // namespace format
