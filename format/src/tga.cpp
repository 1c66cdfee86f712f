// TARGA: colour-mapped, true colour of 15/16/24/32 bits and gray, run-length or not, either origin.
// TARGA has no signature, so recognise() judges the whole header and stays last in the search order.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codec.h"

namespace format {
namespace {

// Decodes TARGA pictures from an InputStream into a PixelSink and encodes a PixelSource as TARGA.
// Both describe() and read() start with parse(), which checks the header, loads the palette and
// finds where the pixel data begin. read() then pulls raw rows through one PixelReader and lets
// convert_row() turn them into the picture's own layout. write() goes the other way, sending
// header, palette and rows strictly in sequence, with put_row() doing the packing.
constexpr size_t kHeaderSize = 18;
constexpr uint64_t kMaxRunPixelsPerByte = 64;  // a packet of 1 + 1 bytes gives at most 128 pixels

// Filled by parse() and to be used only after it returned kOk. data_offset counts from the start
// of the stream, past the id field and the colour map.
struct Header {
  uint8_t id_length = 0;
  uint8_t map_type = 0;
  uint8_t image_type = 0;
  uint16_t map_first = 0;
  uint16_t map_length = 0;
  uint8_t map_entry_bits = 0;
  uint8_t depth = 0;
  uint8_t descriptor = 0;
  uint64_t data_offset = 0;
  bool rle = false;
  PictureInfo info;
};

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Reads up to head[17], so callers must have all 18 bytes at hand. The colour map's entry size is
// checked even for true colour pictures, because parse() needs it to step over a map they may
// carry.
bool plausible(const uint8_t* head) {
  const uint8_t map_type = head[1], type = head[2], map_bits = head[7], depth = head[16];
  const bool mapped = type == 1 || type == 9, truecolour = type == 2 || type == 10, gray = type == 3 || type == 11;
  if (map_type > 1 || !(mapped || truecolour || gray)) return false;
  if (mapped && (map_type != 1 || (depth != 8 && depth != 16))) return false;
  if (truecolour && depth != 15 && depth != 16 && depth != 24 && depth != 32) return false;
  if (gray && depth != 8 && depth != 16) return false;
  if (map_type == 1 && map_bits != 15 && map_bits != 16 && map_bits != 24 && map_bits != 32) return false;
  return le16(head + 12) != 0 && le16(head + 14) != 0 && (head[17] & 0xC0) == 0;
}

bool recognise(const uint8_t* head, size_t size) { return size >= kHeaderSize && plausible(head); }

// Reads one colour of `bits` bits stored little-endian as blue, green, red.
Rgb colour(const uint8_t* p, unsigned bits) {
  // Widens 5 bits to 8 by repeating the top bits below, so that the full range is reached: 31
  // becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132. Bit 15 is dropped.
  if (bits <= 16) {
    const unsigned v = le16(p);
    const auto five = [](unsigned c) { return uint8_t(c << 3 | c >> 2); };
    return Rgb{five(v & 31), five(v >> 5 & 31), five(v >> 10 & 31), 0};
  }
  return Rgb{p[0], p[1], p[2], 0};
}

// Leaves nothing for the sink to undo: header, size limits, palette and data length are all
// settled before read() calls begin().
Status parse(InputStream& in, Header& h, const Limits& limits) {
  uint8_t head[kHeaderSize];
  if (in.read_at(0, head, kHeaderSize) != kHeaderSize || !plausible(head)) return Status::kMalformed;
  h.id_length = head[0];
  h.map_type = head[1];
  h.image_type = head[2];
  h.map_first = le16(head + 3);
  h.map_length = le16(head + 5);
  h.map_entry_bits = head[7];
  h.depth = head[16];
  h.descriptor = head[17];
  h.rle = h.image_type >= 9;
  PictureInfo& pi = h.info;
  pi.width = le16(head + 12);
  pi.height = le16(head + 14);
  if (const Status s = check_size(pi.width, pi.height, limits); s != Status::kOk) return s;
  pi.file_type = file_type_word(kFormatTga, h.rle ? kCompressRle : kCompressNone);

  const unsigned entry_bytes = (h.map_entry_bits + 7) / 8;
  const uint64_t map_offset = kHeaderSize + h.id_length;
  // A map is skipped whether or not the image type uses it. With a 10-byte id and 256 entries of
  // 24 bits, the pixels start at 18 + 10 + 768 = 796.
  h.data_offset = map_offset + (h.map_type ? uint64_t(h.map_length) * entry_bytes : 0);
  // Also keeps the subtraction that gives `data` below from wrapping around.
  if (h.data_offset > in.size()) return Status::kMalformed;

  // The low three bits drop the run-length flag: types 9, 10 and 11 become 1, 2 and 3.
  switch (h.image_type & 7) {
    case 1: {
      // More than 256 entries would not fit the one-byte indexes that convert_row() stores, even
      // where the file's own indexes have 16 bits.
      if (h.map_length == 0 || h.map_length > 256) return Status::kUnsupported;
      std::vector<uint8_t> map(size_t(h.map_length) * entry_bytes);
      if (in.read_at(map_offset, map.data(), map.size()) != map.size()) return Status::kMalformed;
      for (unsigned i = 0; i < h.map_length; ++i) pi.palette[i] = colour(&map[i * entry_bytes], h.map_entry_bits);
      pi.colors = h.map_length;
      // The smallest of 1, 2, 4 or 8 bits that can index the map; 5 entries give 4 bits.
      pi.bits = h.map_length <= 2 ? 1 : h.map_length <= 4 ? 2 : h.map_length <= 16 ? 4 : 8;
      break;
    }
    case 2:
      // Depths 15 and 16 are kept as the picture's bits, yet convert_row() expands these pixels to
      // three bytes like the others.
      pi.bits = h.depth == 15 || h.depth == 16 ? h.depth : 24;
      break;
    default:
      pi.bits = 8;
      pi.gray = true;
      fill_gray_ramp(pi);
  }

  const unsigned pixel_bytes = (h.depth + 7) / 8;
  const uint64_t pixels = uint64_t(pi.width) * pi.height;
  const uint64_t data = in.size() - h.data_offset;
  // Rejects a header that claims more pixels than the data could hold, before any row is made. A
  // run-length picture of 100 × 100 needs at least 157 bytes, as 156 × 64 = 9984 falls short.
  // Passing this does not prove run-length data complete; fill() still reports where they end
  // early.
  if (h.rle ? data * kMaxRunPixelsPerByte < pixels : data < pixels * pixel_bytes) return Status::kMalformed;
  return Status::kOk;
}

Status describe(InputStream& in, Description& out, const Limits& limits) {
  Header h;
  if (const Status s = parse(in, h, limits); s != Status::kOk) return s;
  out.info = h.info;
  out.compression = h.rle ? kCompressRle : kCompressNone;
  out.image_type = h.depth == 32 ? 11 : image_type_of(h.info.bits, h.info.gray);
  // Counts the fourth byte of 32-bit pixels, although colour() leaves it out of the picture.
  out.planes = (h.image_type & 7) == 2 ? (h.depth == 32 ? 4 : 3) : 1;
  return Status::kOk;
}

// Fills `count` pixels of `pixel_bytes` each from plain or run-length data; a run may continue into the next row.
class PixelReader {
 public:
  PixelReader(InputStream& in, const Header& h) : m_reader(in, h.data_offset), m_rle(h.rle), m_bytes((h.depth + 7) / 8) {}
  // Returns false when the data end early. Packet state outlives the call, so one reader must
  // serve all rows in file order: with 3 pixels wanted, packet 0x83 (4 repeats) leaves m_left at 1
  // for the next row.
  bool fill(uint8_t* out, uint32_t count) {
    if (!m_rle) return m_reader.read(out, size_t(count) * m_bytes);
    while (count > 0) {
      if (m_left == 0) {
        const int packet = m_reader.byte();
        if (packet < 0) return false;
        m_left = unsigned(packet & 0x7F) + 1;
        m_repeat = packet & 0x80;
        if (m_repeat && !m_reader.read(m_value, m_bytes)) return false;
      }
      const uint32_t n = std::min<uint32_t>(count, m_left);
      if (m_repeat) {
        for (uint32_t i = 0; i < n; ++i) std::memcpy(out + i * m_bytes, m_value, m_bytes);
      } else if (!m_reader.read(out, size_t(n) * m_bytes)) {
        return false;
      }
      out += size_t(n) * m_bytes;
      count -= n;
      m_left -= n;
    }
    return true;
  }

 private:
  ByteReader m_reader;
  bool m_rle;
  unsigned m_bytes;
  unsigned m_left = 0;
  bool m_repeat = false;
  uint8_t m_value[4] = {};
};

void convert_row(const Header& h, const uint8_t* src, uint8_t* dst) {
  const uint32_t width = h.info.width;
  const unsigned bytes = (h.depth + 7) / 8;
  const bool mirrored = h.descriptor & 0x10;
  // One-bit pixels are ORed in below, so old bits in the row must be cleared first.
  if (h.info.bits == 1) std::memset(dst, 0, (width + 7) / 8);
  for (uint32_t i = 0; i < width; ++i) {
    const uint32_t x = mirrored ? width - 1 - i : i;
    const uint8_t* p = src + size_t(i) * bytes;
    switch (h.image_type & 7) {
      case 1: {
        const unsigned raw = bytes == 1 ? p[0] : le16(p);
        // Indexes in the file count from map_first, while the palette starts at 0. With map_first
        // 16 and 4 entries, 18 becomes 2; 15 or 20 lies outside the map and becomes 0.
        const unsigned index = raw >= h.map_first && raw - h.map_first < h.map_length ? raw - h.map_first : 0;
        // The leftmost pixel is the highest bit: x = 10 sets bit 5 of byte 1. Indexes of 2 or 4
        // bits are not packed but take a byte each.
        if (h.info.bits == 1) dst[x / 8] |= uint8_t(index << (7 - x % 8));
        else dst[x] = uint8_t(index);
        break;
      }
      case 2: {
        const Rgb c = colour(p, h.depth);
        dst[3 * x] = c.red;
        dst[3 * x + 1] = c.green;
        dst[3 * x + 2] = c.blue;
        break;
      }
      default:
        // For 16-bit gray this keeps the first byte of the pixel and ignores the second.
        dst[x] = p[0];
    }
  }
}

Status read(InputStream& in, PixelSink& sink, const Limits& limits) {
  Header h;
  if (const Status s = parse(in, h, limits); s != Status::kOk) return s;
  if (const Status s = sink.begin(h.info); s != Status::kOk) return s;
  PixelReader pixels(in, h);
  std::vector<uint8_t> line(size_t(h.info.width) * ((h.depth + 7) / 8));
  const bool top_first = h.descriptor & 0x20;
  for (uint32_t i = 0; i < h.info.height; ++i) {
    if (!pixels.fill(line.data(), h.info.width)) return Status::kMalformed;
    // Rows are decoded in file order whatever the origin; only the target changes. In a
    // bottom-first picture of 10 rows, the first one decoded goes to row 9.
    uint8_t* dst = sink.writable_row(top_first ? i : h.info.height - 1 - i);
    if (!dst) return sink.last_failure();
    convert_row(h, line.data(), dst);
    if (const Status s = sink.progress(i + 1); s != Status::kOk) return s;
  }
  return Status::kOk;
}

// ---- Writing -----------------------------------------------------------------------------------------------
// Packs one row of pixels into run and raw packets that never cross the row's end.
bool put_row(OutputStream& out, const uint8_t* px, uint32_t count, unsigned bytes, bool rle) {
  if (!rle) return out.write(px, size_t(count) * bytes);
  std::vector<uint8_t> buffer;
  buffer.reserve(size_t(count) * bytes + count / 128 + 2);
  const auto same = [&](uint32_t a, uint32_t b) { return std::memcmp(px + a * bytes, px + b * bytes, bytes) == 0; };
  for (uint32_t i = 0; i < count;) {
    uint32_t run = 1;
    while (i + run < count && run < 128 && same(i, i + run)) ++run;
    if (run > 1) {
      buffer.push_back(uint8_t(0x80 | (run - 1)));
      buffer.insert(buffer.end(), px + i * bytes, px + (i + 1) * bytes);
      i += run;
      continue;
    }
    // A raw packet stops before a pixel that equals its successor, leaving the pair to a run. A B
    // C C C gives a raw packet of 2 (0x01), then a run of 3 (0x82).
    uint32_t raw = 1;
    while (i + raw < count && raw < 128 && !(i + raw + 1 < count && same(i + raw, i + raw + 1))) ++raw;
    buffer.push_back(uint8_t(raw - 1));
    buffer.insert(buffer.end(), px + i * bytes, px + (i + raw) * bytes);
    i += raw;
  }
  return out.write(buffer.data(), buffer.size());
}

Status write(OutputStream& out, PixelSource& source, uint8_t compression) {
  if (compression != kCompressNone && compression != kCompressRle) return Status::kCannotSave;
  const PictureInfo& pi = source.info();
  if (pi.width > 65535 || pi.height > 65535) return Status::kCannotSave;
  const bool rle = compression == kCompressRle;
  const bool mapped = pi.bits <= 8 && !pi.gray;
  const bool truecolour = pi.bits > 8;
  const unsigned map_length = mapped ? (pi.bits == 8 ? 256u : 1u << pi.bits) : 0;
  const unsigned bytes = truecolour ? 3 : 1;

  // The bytes not set here or below stay zero: no id, map starting at 0, and a descriptor that
  // read() takes as bottom first, left to right.
  uint8_t head[kHeaderSize] = {0, uint8_t(mapped ? 1 : 0), uint8_t((mapped ? 1 : truecolour ? 2 : 3) + (rle ? 8 : 0))};
  head[5] = uint8_t(map_length);
  head[6] = uint8_t(map_length >> 8);
  head[7] = mapped ? 24 : 0;
  head[12] = uint8_t(pi.width);
  head[13] = uint8_t(pi.width >> 8);
  head[14] = uint8_t(pi.height);
  head[15] = uint8_t(pi.height >> 8);
  head[16] = uint8_t(8 * bytes);
  if (!out.write(head, sizeof head)) return Status::kWriteError;
  for (unsigned i = 0; i < map_length; ++i) {
    const Rgb& c = pi.palette[i];
    const uint8_t e[3] = {c.blue, c.green, c.red};
    if (!out.write(e, 3)) return Status::kWriteError;
  }

  // Rows go bottom first, the origin every reader of this format understands.
  std::vector<uint8_t> line(size_t(pi.width) * bytes);
  for (uint32_t i = 0; i < pi.height; ++i) {
    const uint8_t* src = source.row(pi.height - 1 - i);
    if (!src) return source.last_failure();
    if (pi.bits == 1) {
      // The header declares 8-bit indexes, so packed bits are spread to a byte per pixel; rows of
      // 2 and 4 bits already come that way.
      for (uint32_t x = 0; x < pi.width; ++x) line[x] = src[x / 8] >> (7 - x % 8) & 1;
    } else if (truecolour) {
      for (uint32_t x = 0; x < pi.width; ++x) {
        line[3 * x] = src[3 * x + 2];
        line[3 * x + 1] = src[3 * x + 1];
        line[3 * x + 2] = src[3 * x];
      }
    } else {
      std::memcpy(line.data(), src, pi.width);
    }
    if (!put_row(out, line.data(), pi.width, bytes, rle)) return Status::kWriteError;
    if (const Status s = source.progress(i + 1); s != Status::kOk) return s;
  }
  return Status::kOk;
}

}  // namespace

// The functions above are local to this file, so other code reaches them through this table; its
// entries are matched by position.
const Codec kTgaCodec = {kFormatTga, "TARGA", recognise, describe, read, write};

}  // namespace format
