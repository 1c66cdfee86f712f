// PC Paintbrush: 1-bit, 1-bit planes (up to 4), 2/4/8-bit single plane with the trailing 256-colour palette,
// and 24-bit as three 8-bit planes. Runs may cross scan lines in files from careless writers, so the decoder
// carries a run over from one line to the next; its own writer never does.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codec.h"

namespace format {
namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kTrailingPalette = 769;  // marker 12 and 256 × red, green, blue
// A two-byte code yields 31.5 bytes per stored byte at best, rounded up to 32. parse() uses this
// to refuse a size that the data could not possibly fill.
constexpr uint64_t kMaxRunRatio = 32;     // two bytes give at most 63

// The 16 colours of the classic colour adapter, for files whose header palette is empty.
constexpr uint8_t kDefaultColours[16][3] = {
    {0, 0, 0},       {0, 0, 170},   {0, 170, 0},   {0, 170, 170},   {170, 0, 0},     {170, 0, 170},
    {170, 85, 0},    {170, 170, 170}, {85, 85, 85}, {85, 85, 255},  {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

// Filled by parse() for both describe() and read(). data_end is the file offset where pixel data
// stops, so it excludes the trailing palette when there is one.
struct Header {
  uint8_t version = 0;
  uint8_t encoding = 0;
  uint8_t bits = 0;    // per plane
  uint8_t planes = 0;
  uint32_t line_bytes = 0;  // per plane
  uint64_t data_end = 0;
  PictureInfo info;
};

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool recognise(const uint8_t* head, size_t size) {
  // The size test must come first, because the checks below reach as far as head[65].
  if (size < kHeaderSize || head[0] != 0x0A || head[2] > 1) return false;
  const uint8_t version = head[1];
  const uint8_t bits = head[3];
  // Passing here does not mean the file can be read: 2 bits with 3 planes is recognised, but
  // parse() answers kUnsupported for it.
  return (version == 0 || version == 2 || version == 3 || version == 4 || version == 5) &&
         (bits == 1 || bits == 2 || bits == 4 || bits == 8) && head[65] >= 1 && head[65] <= 4;
}

Status parse(InputStream& in, Header& h, const Limits& limits) {
  uint8_t head[kHeaderSize];
  if (in.read_at(0, head, kHeaderSize) != kHeaderSize) return Status::kMalformed;
  if (!recognise(head, kHeaderSize)) return Status::kMalformed;
  h.version = head[1];
  h.encoding = head[2];
  h.bits = head[3];
  h.planes = head[65];
  h.line_bytes = le16(head + 66);
  const uint16_t xmin = le16(head + 4), ymin = le16(head + 6), xmax = le16(head + 8), ymax = le16(head + 10);
  // The corners are inclusive, so 0 to 639 is 640 pixels and equal corners give one. Reversed
  // corners must be refused before the subtraction, which would otherwise wrap to a huge size.
  if (xmax < xmin || ymax < ymin) return Status::kMalformed;
  PictureInfo& pi = h.info;
  pi.width = uint32_t(xmax - xmin) + 1;
  pi.height = uint32_t(ymax - ymin) + 1;
  if (const Status s = check_size(pi.width, pi.height, limits); s != Status::kOk) return s;
  // convert_line() indexes the line without bounds checks and relies on this. Ten 1-bit pixels
  // need (10 + 7) / 8 = 2 bytes; a longer, padded line is accepted.
  if (h.line_bytes < (uint64_t(pi.width) * h.bits + 7) / 8) return Status::kMalformed;
  pi.xdpi = le16(head + 12);
  pi.ydpi = le16(head + 14);
  // This names run-length coding even for an unpacked file, because write() accepts nothing else.
  // describe() reports the file's real encoding separately.
  pi.file_type = file_type_word(kFormatPcx, kCompressPackBits);

  // Planes are at most 4, so bits × 16 + planes is unique for each pair: 8 bits in 3 planes gives
  // 131.
  const unsigned kind = h.bits * 16 + h.planes;
  h.data_end = in.size();
  // The count must not exceed 16: the header has 48 bytes of palette, and kDefaultColours has 16
  // entries.
  auto header_palette = [&](unsigned count) {
    bool empty = true;
    for (unsigned i = 0; i < 48; ++i) empty = empty && head[16 + i] == 0;
    const bool use_default = h.version == 3 || (empty && count > 2);
    for (unsigned i = 0; i < count; ++i) {
      const uint8_t* c = use_default ? kDefaultColours[i] : head + 16 + 3 * i;
      // The header stores red, green, blue, while Rgb begins with blue, so the order is reversed.
      pi.palette[i] = Rgb{c[2], c[1], c[0], 0};
    }
    pi.colors = uint16_t(count);
  };
  switch (kind) {
    case 1 * 16 + 1:
      pi.bits = 1;
      header_palette(2);
      // Writers that leave the palette empty, or give both entries one colour, mean black and white.
      if (pi.palette[0] == pi.palette[1]) fill_gray_levels(pi, 2);
      break;
    case 1 * 16 + 2:
    case 2 * 16 + 1:
      pi.bits = 2;
      header_palette(4);
      break;
    case 1 * 16 + 3:
    case 1 * 16 + 4:
    case 4 * 16 + 1:
      pi.bits = 4;
      header_palette(16);
      break;
    case 8 * 16 + 1: {
      pi.bits = 8;
      uint8_t tail[kTrailingPalette];
      // The size is tested first so that the subtraction cannot wrap and the palette cannot
      // overlap the header. The marker takes tail[0], so entry i starts at 3 × i + 1 and entry 255
      // ends at byte 768.
      if (in.size() >= kHeaderSize + kTrailingPalette &&
          in.read_at(in.size() - kTrailingPalette, tail, kTrailingPalette) == kTrailingPalette && tail[0] == 12) {
        for (unsigned i = 0; i < 256; ++i) pi.palette[i] = Rgb{tail[3 * i + 3], tail[3 * i + 2], tail[3 * i + 1], 0};
        pi.colors = 256;
        h.data_end = in.size() - kTrailingPalette;
      } else {
        // Without its palette an 8-bit file is taken to hold gray levels.
        fill_gray_ramp(pi);
        pi.gray = true;
      }
      break;
    }
    // A fourth plane is decoded with the line, but convert_line() takes only the first three.
    case 8 * 16 + 3:
    case 8 * 16 + 4:
      pi.bits = 24;
      break;
    default:
      return Status::kUnsupported;
  }

  // This runs before read() calls begin(), so a tiny file claiming a huge picture is turned away
  // before the sink takes memory. A 640 × 480 8-bit picture decodes to 307200 bytes and needs at
  // least 9600 bytes of packed data.
  const uint64_t decoded = uint64_t(h.line_bytes) * h.planes * pi.height;
  const uint64_t data = h.data_end > kHeaderSize ? h.data_end - kHeaderSize : 0;
  if (h.encoding == 0 ? data < decoded : data * kMaxRunRatio < decoded) return Status::kMalformed;
  return Status::kOk;
}

Status describe(InputStream& in, Description& out, const Limits& limits) {
  Header h;
  if (const Status s = parse(in, h, limits); s != Status::kOk) return s;
  out.info = h.info;
  out.compression = h.encoding ? kCompressPackBits : kCompressNone;
  out.image_type = image_type_of(h.info.bits, h.info.gray);
  out.planes = h.planes;
  return Status::kOk;
}

// Turns one decoded scan line (all planes) into a storage row.
void convert_line(const Header& h, const uint8_t* line, uint8_t* dst) {
  const uint32_t width = h.info.width;
  // The planes lie one after the other in the line, each line_bytes long, so plane p starts at p *
  // bpl.
  const size_t bpl = h.line_bytes;
  if (h.bits == 1 && h.planes == 1) {
    std::memcpy(dst, line, (width + 7) / 8);
  } else if (h.bits == 1) {
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t v = 0;
      // Plane p supplies bit p of the index, so a pixel set in planes 0 and 2 becomes 5. Pixel 10
      // is read from byte 1 with a shift of 5.
      for (unsigned p = 0; p < h.planes; ++p) v |= uint8_t(((line[p * bpl + x / 8] >> (7 - x % 8)) & 1) << p);
      dst[x] = v;
    }
  } else if (h.bits == 2) {
    // Four pixels share a byte, leftmost in the top bits: pixel 5 is in byte 1, shifted down by 4.
    for (uint32_t x = 0; x < width; ++x) dst[x] = (line[x / 4] >> (6 - 2 * (x % 4))) & 3;
  } else if (h.bits == 4) {
    for (uint32_t x = 0; x < width; ++x) dst[x] = (x & 1) ? line[x / 2] & 0x0F : line[x / 2] >> 4;
  } else if (h.planes == 1) {
    std::memcpy(dst, line, width);
  } else {
    // The separate red, green and blue planes are interleaved into three bytes per pixel.
    for (uint32_t x = 0; x < width; ++x)
      for (unsigned c = 0; c < 3; ++c) dst[3 * x + c] = line[c * bpl + x];
  }
}

Status read(InputStream& in, PixelSink& sink, const Limits& limits) {
  Header h;
  if (const Status s = parse(in, h, limits); s != Status::kOk) return s;
  if (const Status s = sink.begin(h.info); s != Status::kOk) return s;
  const size_t line_size = size_t(h.line_bytes) * h.planes;
  std::vector<uint8_t> line(line_size);
  ByteReader r(in, kHeaderSize);
  // Bounds the packed data, so that palette bytes are not decoded as pixels. The subtraction
  // cannot wrap, because parse() has refused files with no data after the header.
  uint64_t left = h.data_end - kHeaderSize;
  unsigned run = 0;
  uint8_t run_value = 0;
  for (uint32_t y = 0; y < h.info.height; ++y) {
    if (h.encoding == 0) {
      if (!r.read(line.data(), line_size)) return Status::kMalformed;
    } else {
      for (size_t i = 0; i < line_size;) {
        // A pending run is used up before a new code is read. With 10 bytes left in the line and a
        // run of 20, 10 go here and 10 start the next line.
        if (run > 0) {
          const size_t n = std::min<size_t>(run, line_size - i);
          std::memset(line.data() + i, run_value, n);
          i += n;
          run -= unsigned(n);
          continue;
        }
        if (left == 0) return Status::kMalformed;
        const int b = r.byte();
        --left;
        if (b < 0) return Status::kMalformed;
        if (b < 0xC0) {
          line[i++] = uint8_t(b);
          continue;
        }
        const int v = r.byte();
        // The value byte must also lie before data_end, so a count that is the last data byte is
        // malformed.
        if (v < 0 || left == 0) return Status::kMalformed;
        --left;
        // The low six bits give 0 to 63. A count of 0 stores nothing and leaves i in place, but
        // the loop still ends because left has shrunk.
        run = unsigned(b & 0x3F);
        run_value = uint8_t(v);
      }
    }
    uint8_t* dst = sink.writable_row(y);
    if (!dst) return sink.last_failure();
    convert_line(h, line.data(), dst);
    if (const Status s = sink.progress(y + 1); s != Status::kOk) return s;
  }
  return Status::kOk;
}

// ---- Writing -----------------------------------------------------------------------------------------------
bool put_runs(OutputStream& out, const uint8_t* data, size_t n) {
  uint8_t buffer[2 * 1024];
  size_t used = 0;
  // Packs one plane of one line. Equal bytes are grouped up to 63, the most a count can hold, so
  // 200 equal bytes become runs of 63, 63, 63 and 11.
  for (size_t i = 0; i < n;) {
    size_t run = 1;
    while (i + run < n && run < 63 && data[i + run] == data[i]) ++run;
    // A single byte of 0xC0 or more would be read back as a count, so it also gets one: 0xC8 alone
    // is written as 0xC1 0xC8.
    if (run > 1 || data[i] >= 0xC0) buffer[used++] = uint8_t(0xC0 | run);
    buffer[used++] = data[i];
    i += run;
    // One step adds up to two bytes, so the buffer is emptied as soon as fewer than two are free.
    if (used + 2 > sizeof buffer) {
      if (!out.write(buffer, used)) return false;
      used = 0;
    }
  }
  return out.write(buffer, used);
}

Status write(OutputStream& out, PixelSource& source, uint8_t compression) {
  if (compression != kCompressPackBits) return Status::kCannotSave;
  const PictureInfo& pi = source.info();
  if (pi.width > 65535 || pi.height > 65535) return Status::kCannotSave;
  PictureInfo colours = pi;
  // Readers disagree on which colour a set bit of a one-plane bilevel file is, so bilevel pictures are written
  // with 8 bits and the trailing palette, which every reader takes the same way.
  unsigned bits = 8, planes = 1;
  // The 2-bit and 4-bit pictures are split into 1-bit planes, whose palette of up to 16 colours
  // fits in the header.
  if (pi.bits > 1 && pi.bits <= 4) {
    bits = 1;
    planes = pi.bits == 2 ? 2 : 4;
    if (pi.gray) fill_gray_levels(colours, 16);
  } else if (pi.bits > 8) {
    planes = 3;
  } else if (pi.gray) {
    fill_gray_ramp(colours);
  }
  // Rows of 4-bit gray hold level × 17, not an index, so each byte goes through gray16_index
  // before it is split into planes.
  const bool gray16 = pi.gray && pi.bits == 4;
  // Rounds up to an even number of bytes per plane: 5 pixels of 8 bits take 6 bytes, and 10 pixels
  // of 1 bit take 2.
  const uint32_t line_bytes = uint32_t((uint64_t(pi.width) * bits + 15) / 16 * 2);

  // The bytes not listed start as zero, which puts the top left corner at 0, 0. The other corner
  // is therefore width - 1 and height - 1.
  uint8_t head[kHeaderSize] = {0x0A, 5, 1, uint8_t(bits)};
  auto put16 = [&](size_t at, uint32_t v) { head[at] = uint8_t(v); head[at + 1] = uint8_t(v >> 8); };
  put16(8, pi.width - 1);
  put16(10, pi.height - 1);
  put16(12, pi.xdpi);
  put16(14, pi.ydpi);
  if (bits == 1)
    for (unsigned i = 0; i < (1u << planes); ++i) {
      head[16 + 3 * i] = colours.palette[i].red;
      head[17 + 3 * i] = colours.palette[i].green;
      head[18 + 3 * i] = colours.palette[i].blue;
    }
  head[65] = uint8_t(planes);
  put16(66, line_bytes);
  put16(68, pi.gray ? 2 : 1);
  if (!out.write(head, sizeof head)) return Status::kWriteError;

  std::vector<uint8_t> line(size_t(line_bytes) * planes);
  for (uint32_t y = 0; y < pi.height; ++y) {
    const uint8_t* src = source.row(y);
    if (!src) return source.last_failure();
    // The plane loop below only sets bits, so those of the previous row must be cleared first.
    // This also zeroes the padding.
    std::fill(line.begin(), line.end(), 0);
    if (bits == 1 && planes > 1) {
      for (uint32_t x = 0; x < pi.width; ++x) {
        const uint8_t v = gray16 ? gray16_index(src[x]) : src[x];
        for (unsigned p = 0; p < planes; ++p)
          if (v >> p & 1) line[p * line_bytes + x / 8] |= uint8_t(0x80 >> (x % 8));
      }
    } else if (planes == 3) {
      for (uint32_t x = 0; x < pi.width; ++x)
        for (unsigned c = 0; c < 3; ++c) line[c * line_bytes + x] = src[3 * x + c];
    } else if (pi.bits == 1) {
      // Each packed bit becomes a whole byte, 0 or 1, that indexes the trailing palette.
      for (uint32_t x = 0; x < pi.width; ++x) line[x] = src[x / 8] >> (7 - x % 8) & 1;
    } else {
      std::memcpy(line.data(), src, pi.width);
    }
    // Each plane is packed by its own call, so no run crosses from one plane or line into the
    // next.
    for (unsigned p = 0; p < planes; ++p)
      if (!put_runs(out, line.data() + p * line_bytes, line_bytes)) return Status::kWriteError;
    if (const Status s = source.progress(y + 1); s != Status::kOk) return s;
  }
  // This must be the last thing written, since parse() looks for the marker exactly 769 bytes
  // before the end of the file.
  if (bits == 8 && planes == 1) {
    uint8_t tail[kTrailingPalette] = {12};
    for (unsigned i = 0; i < 256; ++i) {
      tail[1 + 3 * i] = colours.palette[i].red;
      tail[2 + 3 * i] = colours.palette[i].green;
      tail[3 + 3 * i] = colours.palette[i].blue;
    }
    if (!out.write(tail, sizeof tail)) return Status::kWriteError;
  }
  return Status::kOk;
}

}  // namespace

// The functions above are local to this file, and other code reaches them through these pointers.
const Codec kPcxCodec = {kFormatPcx, "PCX", recognise, describe, read, write};

}  // namespace format
