// Helpers of the format tests; ImageMagick is driven as a separate program and read back as PPM.
// Files of a test live in their own scratch directory so that tests can run in parallel.
#include "test_pictures.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace format_test {

using namespace format;

// The same arguments give the same bytes, since the noise depends on seed alone. The two
// resolutions differ, so a codec that swaps them can be noticed.
MemoryPicture make_picture(unsigned bits, bool gray, uint32_t width, uint32_t height, unsigned seed) {
  PictureInfo info;
  info.width = width;
  info.height = height;
  info.bits = uint16_t(bits);
  info.gray = gray;
  info.xdpi = 150;
  info.ydpi = 75;
  if (gray) {
    fill_gray_ramp(info);
  } else if (bits <= 8) {
    info.colors = uint16_t(1u << bits);
    // Products wrap at 8 bits. As 37 is odd, the red values alone differ for up to 256 entries;
    // entry 7 with seed 1 gives red 260 - 256 = 4.
    for (unsigned i = 0; i < info.colors; ++i)
      info.palette[i] = Rgb{uint8_t(i * 37 + seed), uint8_t(255 - i * 11), uint8_t(i * 101 + 7 * seed), 0};
    if (bits == 1) {
      info.palette[0] = Rgb{0, 0, 0, 0};
      info.palette[1] = Rgb{255, 255, 255, 0};
    }
  }
  MemoryPicture picture(info);
  // Unsigned arithmetic wraps modulo 2^32 here. The low bits of such a generator repeat after
  // short periods, so next() takes bits 16 to 23.
  uint32_t state = seed * 2654435761u + 1;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return uint8_t(state >> 16);
  };
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = picture.writable_row(y);
    // Runs are five bytes long and shift with the row: in row 1, bytes 0 to 9 are noise and bytes
    // 10 to 14 hold 7.
    for (size_t i = 0; i < row_bytes(info); ++i) {
      // Runs of equal bytes next to noise, so that run-length coders meet both.
      const uint8_t v = (i / 5 + y) % 3 == 0 ? uint8_t(y * 7) : next();
      // One-bit rows pack eight pixels in v. Four-bit gray is kept as a full-range byte, so 10
      // becomes 170, while an indexed pixel is masked to stay inside its palette.
      if (bits == 1 || bits > 8) row[i] = v;
      else if (gray && bits == 4) row[i] = uint8_t((v & 15) * 17);
      else if (gray) row[i] = v;
      else row[i] = uint8_t(v & ((1u << bits) - 1));
    }
  }
  return picture;
}

Rgb colour_at(const MemoryPicture& picture, uint32_t x, uint32_t y) {
  const PictureInfo& info = picture.info();
  const uint8_t* row = picture.row(y);
  // The stored depth decides the layout, not the picture's nominal depth. For one bit the leftmost
  // pixel is the top bit: x = 10 reads byte 1 shifted right by 5. Colour samples are stored blue
  // first. The caller keeps x and y inside the picture.
  switch (storage_bits(info.bits)) {
    case 1: return info.palette[row[x / 8] >> (7 - x % 8) & 1];
    case 8: return info.gray ? Rgb{row[x], row[x], row[x], 0} : info.palette[row[x]];
    default: return Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x], 0};
  }
}

Decoded decode(const std::vector<uint8_t>& bytes, const Limits& limits) {
  Decoded d;
  // The codec is picked from the leading bytes alone; min keeps the length within inputs shorter
  // than kHeadBytes.
  d.codec = codec_for_content(bytes.data(), std::min(bytes.size(), kHeadBytes));
  if (!d.codec) {
    d.status = Status::kUnsupported;
    return d;
  }
  MemoryInput in(bytes.data(), bytes.size());
  d.status = d.codec->read(in, d.picture, limits);
  return d;
}

// The output is returned even when the codec reports an error, so a caller that expects failure
// has to pass status.
std::vector<uint8_t> encode(const Codec& codec, MemoryPicture& picture, uint8_t compression, Status* status) {
  MemoryOutput out;
  const Status s = codec.write(out, picture, compression);
  if (status) *status = s;
  return out.bytes();
}

// A file that cannot be opened gives an empty vector, just like an empty file.
std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// An existing file is truncated and written in place, not replaced by a new one, so a reader that
// already has it open meets the change; the rewritten-bitmap test depends on this.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

ScratchDirectory::ScratchDirectory() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. The six X's must end the path, because mkdtemp overwrites
  // them in place with the unique name.
  path = std::string(base && *base ? base : "/tmp") + "/format_test.XXXXXX";
  if (!mkdtemp(path.data())) std::abort();
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // The error_code overload reports failures without a filesystem exception, which must not leave
  // a destructor.
  std::filesystem::remove_all(path, ignored);
}

// The command goes through the shell, so callers quote their paths. Zero means success; other
// values are system()'s status, not the plain exit code.
int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

RgbImage imagemagick_decode(const std::string& path) {
  RgbImage image;
  const std::string ppm = path + ".reference.ppm";
  // Orientation is applied, since ImageMagick keeps the TARGA origin as a note instead of turning the rows.
  if (run("convert '" + path + "[0]' -auto-orient -depth 8 ppm:'" + ppm + "'") != 0) return image;
  const std::vector<uint8_t> bytes = read_file(ppm);
  std::remove(ppm.c_str());
  // Only the start is turned into text, as the header is short and the samples are binary.
  std::string text(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 64));
  std::istringstream header(text);
  std::string magic;
  unsigned max = 0;
  header >> magic >> image.width >> image.height >> max;
  if (magic != "P6" || max != 255) return RgbImage{};
  // One whitespace byte separates the maximum from the samples: after "P6\n50 300\n255" the
  // position is 13, so samples start at 14.
  const size_t start = size_t(header.tellg()) + 1;
  image.rgb.assign(bytes.begin() + long(start), bytes.end());
  // A short or overlong body is refused, so the comparison gets exactly three bytes per pixel.
  if (image.rgb.size() != size_t(image.width) * image.height * 3) return RgbImage{};
  return image;
}

void write_ppm(const std::string& path, const RgbImage& image) {
  std::string head = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
  std::vector<uint8_t> bytes(head.begin(), head.end());
  bytes.insert(bytes.end(), image.rgb.begin(), image.rgb.end());
  write_file(path, bytes);
}

// Going through colour_at brings each depth to the layout imagemagick_decode returns, so
// first_difference can compare the two.
RgbImage rgb_of(const MemoryPicture& picture) {
  RgbImage image{picture.info().width, picture.info().height, {}};
  image.rgb.reserve(size_t(image.width) * image.height * 3);
  for (uint32_t y = 0; y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x) {
      const Rgb c = colour_at(picture, x, y);
      image.rgb.insert(image.rgb.end(), {c.red, c.green, c.blue});
    }
  return image;
}

std::string first_difference(const RgbImage& expected, const RgbImage& actual, int tolerance) {
  if (expected.width != actual.width || expected.height != actual.height)
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  // Equal dimensions are taken to mean equally long sample arrays, so actual.rgb must be fully
  // filled. A difference equal to tolerance still passes.
  for (size_t i = 0; i < expected.rgb.size(); ++i)
    if (std::abs(int(expected.rgb[i]) - int(actual.rgb[i])) > tolerance) {
      // With width 50, index 304 is pixel 101, reported as (1, 2) sample 1, which is green.
      const size_t pixel = i / 3;
      return "pixel (" + std::to_string(pixel % expected.width) + ", " + std::to_string(pixel / expected.width) +
             ") sample " + std::to_string(i % 3) + ": " + std::to_string(actual.rgb[i]) + ", expected " +
             std::to_string(expected.rgb[i]);
    }
  return "";
}

std::vector<uint8_t> bmp_header(int32_t width, int32_t height, uint16_t bits, uint32_t compression) {
  // Fields not set below stay zero, among them the file size, image size and number of colours
  // used.
  std::vector<uint8_t> b(54, 0);
  // Writes the low n bytes of v, lowest first, as the format requires: 300 in four bytes becomes
  // 2C 01 00 00. A negative height passes through uint32_t and keeps its two's complement bits.
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(10, 54, 4);     // data offset
  put(14, 40, 4);     // header size
  put(18, uint32_t(width), 4);
  put(22, uint32_t(height), 4);
  put(26, 1, 2);      // planes
  put(28, bits, 2);
  put(30, compression, 4);
  return b;
}

void write_libtiff_rgb(const std::string& path, const RgbImage& image, uint16_t compression, uint32_t tile_side) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (!tif) return;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, image.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, image.height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  const size_t row = size_t(image.width) * 3;
  if (tile_side == 0) {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, image.height);
    for (uint32_t y = 0; y < image.height; ++y)
      TIFFWriteScanline(tif, const_cast<uint8_t*>(&image.rgb[y * row]), y, 0);
  } else {
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, tile_side);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, tile_side);
    std::vector<uint8_t> tile(size_t(tile_side) * tile_side * 3);
    for (uint32_t y0 = 0; y0 < image.height; y0 += tile_side) {
      for (uint32_t x0 = 0; x0 < image.width; x0 += tile_side) {
        // Edge tiles are written at full size too; clearing keeps the previous tile's pixels out
        // of their padding.
        std::fill(tile.begin(), tile.end(), 0);
        // With width 50 and side 16, the last tile starts at 48 and takes 2 columns. The row loop
        // is cut at the bottom edge in the same way.
        const uint32_t columns = std::min(tile_side, image.width - x0);
        for (uint32_t y = y0; y < std::min(y0 + tile_side, image.height); ++y)
          std::copy_n(&image.rgb[y * row + x0 * 3], columns * 3, &tile[size_t(y - y0) * tile_side * 3]);
        TIFFWriteTile(tif, tile.data(), x0, y0, 0, 0);
      }
    }
  }
  // Closing flushes pending data and writes the directory, without which the file cannot be read.
  TIFFClose(tif);
}

}  // namespace format_test
