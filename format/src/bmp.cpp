// Windows and OS/2 bitmaps: 1/4/8/16/24/32 bits, RLE4 and RLE8, bottom-up and top-down; written as plain DIBs.
// Run-length data may jump anywhere with its delta escape, so every pixel it places is clipped to the picture.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codec.h"

namespace format {
namespace {

// Reads bitmaps into a PixelSink and writes them from a PixelSource, and offers both through the
// codec entry at the end. Reading and describing start with parse, which checks the headers and
// settles size, palette or channel masks and data offset, so that the row readers can build on
// them. read then announces the picture to the sink and hands over to the plain or the run-length
// reader, which fill the sink's rows in file order. Writing settles depth and total size first,
// then puts out headers, palette and rows from the bottom up.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;
constexpr uint32_t kFileHeaderSize = 14;
// A run-length bitmap may end early and leave the rest at colour 0, but not so early that a few bytes claim
// a picture of hundreds of megabytes.
constexpr uint64_t kMaxRleRatio = 8192;

// mask stays as the file gave it, while shift and width describe at most its top eight bits.
// expand is filled only for a nonzero mask, so width has to be checked before it is used.
struct Channel {
  uint32_t mask = 0;
  unsigned shift = 0;
  unsigned width = 0;
  uint8_t expand[256];
};

struct Header {
  uint64_t data_offset = 0;
  uint32_t header_size = 0;
  int64_t width = 0;
  int64_t height = 0;  // negative: rows stored top-down
  uint16_t bits = 0;
  uint32_t compression = kRgb;
  int32_t xppm = 0, yppm = 0;
  uint32_t colors_used = 0;
  unsigned palette_entries = 0;
  Channel channel[3];
  PictureInfo info;
};

bool recognise(const uint8_t* head, size_t size) {
  // Eighteen bytes are the 14-byte file header plus the size field of the header that follows.
  if (size < 18 || head[0] != 'B' || head[1] != 'M') return false;
  // The top byte is widened before the shift, because as a plain int a value of 128 or more would
  // run into the sign bit.
  const uint32_t header_size = head[14] | head[15] << 8 | head[16] << 16 | uint32_t(head[17]) << 24;
  return header_size == 12 || (header_size >= 16 && header_size <= 124);
}

void set_channel(Channel& c, uint32_t mask) {
  c.mask = mask;
  c.shift = 0;
  c.width = 0;
  if (mask == 0) return;
  // For 0x7C00, ten shifts bring the lowest one down and five ones are counted: shift 10, width 5.
  // A zero mask has to leave earlier, as this loop would never end on it. A mask of 32 ones ends
  // as shift 24, width 8.
  while (!(mask & 1)) { mask >>= 1; ++c.shift; }
  while (mask & 1) { mask >>= 1; ++c.width; }
  // Only the top eight bits of a wide channel matter for an 8-bit sample.
  if (c.width > 8) { c.shift += c.width - 8; c.width = 8; }
  make_expand_table(c.width, c.expand);
}

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

Status parse(InputStream& in, Header& h, const Limits& limits) {
  ByteReader r(in);
  uint8_t file_header[kFileHeaderSize];
  // Zeroed so that fields beyond a short header read as 0, which means no compression, no
  // resolution and a full palette.
  uint8_t info[124] = {};
  if (!r.read(file_header, sizeof file_header) || !r.u32le(h.header_size)) return Status::kMalformed;
  if (file_header[0] != 'B' || file_header[1] != 'M') return Status::kMalformed;
  h.data_offset = le32(file_header + 10);
  const bool os2_core = h.header_size == 12;
  if (!os2_core && (h.header_size < 16 || h.header_size > 124)) return Status::kUnsupported;
  // Stored from byte 4 on, so that offsets into info equal offsets in the header including its
  // size field. The checks above keep the size within the 124 bytes of the buffer.
  if (!r.read(info + 4, h.header_size - 4)) return Status::kMalformed;
  if (os2_core) {
    h.width = le16(info + 4);
    h.height = le16(info + 6);
    h.bits = le16(info + 10);
  } else {
    h.width = int32_t(le32(info + 4));
    h.height = int32_t(le32(info + 8));
    h.bits = le16(info + 14);
    h.compression = le32(info + 16);
    h.xppm = int32_t(le32(info + 24));
    h.yppm = int32_t(le32(info + 28));
    h.colors_used = le32(info + 32);
  }
  // OS/2 2.x headers give compression 3 and 4 other meanings (Huffman, 24-bit run-length) that are not read.
  const bool os2_v2 = h.header_size != 40 && h.header_size != 52 && h.header_size != 56 &&
                      h.header_size != 108 && h.header_size != 124 && !os2_core;
  if (os2_v2 && h.compression >= kBitfields) return Status::kUnsupported;
  switch (h.bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return Status::kUnsupported;
  }
  const bool bitfields = h.compression == kBitfields || h.compression == kAlphaBitfields;
  if ((h.compression == kRle8 && h.bits != 8) || (h.compression == kRle4 && h.bits != 4) ||
      (bitfields && h.bits != 16 && h.bits != 32))
    return Status::kMalformed;
  if (h.compression > kBitfields && h.compression != kAlphaBitfields) return Status::kUnsupported;
  // RleRows counts its rows from the bottom, so a top-down run-length bitmap is refused.
  if (h.height < 0 && (h.compression == kRle8 || h.compression == kRle4)) return Status::kMalformed;
  if (h.width <= 0 || h.height == 0) return Status::kMalformed;
  // The height is held in 64 bits, so that even −2147483648 can be negated.
  if (const Status s = check_size(uint64_t(h.width), uint64_t(h.height < 0 ? -h.height : h.height), limits);
      s != Status::kOk)
    return s;

  if (bitfields) {
    uint32_t masks[3];
    // Three masks at offset 40 end at byte 52, so headers from that size on contain them. After a
    // shorter header they are read from the stream as separate bytes.
    if (h.header_size >= 52) {
      for (int i = 0; i < 3; ++i) masks[i] = le32(info + 40 + 4 * i);
    } else {
      uint8_t extra[16];
      // The fourth mask is read only to move past it, and its value is not used.
      const size_t count = h.compression == kAlphaBitfields ? 16 : 12;
      if (!r.read(extra, count)) return Status::kMalformed;
      for (int i = 0; i < 3; ++i) masks[i] = le32(extra + 4 * i);
    }
    for (int i = 0; i < 3; ++i) set_channel(h.channel[i], masks[i]);
  } else if (h.bits == 16) {
    set_channel(h.channel[0], 0x7C00);
    set_channel(h.channel[1], 0x03E0);
    set_channel(h.channel[2], 0x001F);
  } else if (h.bits == 32) {
    set_channel(h.channel[0], 0xFF0000);
    set_channel(h.channel[1], 0xFF00);
    set_channel(h.channel[2], 0xFF);
  }

  PictureInfo& pi = h.info;
  pi.width = uint32_t(h.width);
  pi.height = uint32_t(h.height < 0 ? -h.height : h.height);
  pi.xdpi = dpi_from_metres(h.xppm);
  pi.ydpi = dpi_from_metres(h.yppm);
  pi.file_type = file_type_word(kFormatBmp, kCompressNone);
  if (h.bits <= 8) {
    pi.bits = h.bits;
    const unsigned max_entries = 1u << h.bits;
    // Zero or an impossible count means the full table: a 4-bit file with 0 or 300 colours gets 16
    // entries. This also keeps the index below within the palette.
    h.palette_entries = h.colors_used == 0 || h.colors_used > max_entries ? max_entries : h.colors_used;
    const unsigned entry_size = os2_core ? 3 : 4;
    for (unsigned i = 0; i < h.palette_entries; ++i) {
      uint8_t e[4];
      // A palette cut short leaves the missing entries black rather than refusing the picture.
      if (!r.read(e, entry_size)) break;
      pi.palette[i] = Rgb{e[0], e[1], e[2], 0};
    }
    pi.colors = uint16_t(h.palette_entries);
  } else if (h.bits == 16) {
    // Six green bits mark 5-6-5; any other layout is reported as 15. Only the reported depth
    // differs, since convert_row delivers three 8-bit samples for both.
    pi.bits = h.channel[1].width == 6 ? 16 : 15;
  } else {
    pi.bits = 24;
  }
  // An offset that points into the headers or palette is moved to the first byte after them: a
  // 24-bit file with a 40-byte header and offset 0 is read from byte 54.
  if (h.data_offset < r.position()) h.data_offset = r.position();
  if (h.data_offset >= in.size()) return Status::kMalformed;

  const uint64_t data_bytes = in.size() - h.data_offset;
  if (h.compression == kRle8 || h.compression == kRle4) {
    // With 100 bytes of data the limit is 102 × 8192 = 835584 pixels.
    if (uint64_t(pi.width) * pi.height > (data_bytes + 2) * kMaxRleRatio) return Status::kMalformed;
  } else {
    // The last row counts without its padding: two 24-bit rows of 3 pixels need 12 + 9 = 21 bytes,
    // not 24.
    const uint64_t stride = (uint64_t(pi.width) * h.bits + 31) / 32 * 4;
    const uint64_t last_row = (uint64_t(pi.width) * h.bits + 7) / 8;
    if (stride * (pi.height - 1) + last_row > data_bytes) return Status::kMalformed;
  }
  return Status::kOk;
}

Status describe(InputStream& in, Description& out, const Limits& limits) {
  Header h;
  if (const Status s = parse(in, h, limits); s != Status::kOk) return s;
  out.info = h.info;
  out.compression = kCompressNone;
  // info.bits is 24 for a 32-bit file as well, so the type has to be chosen by the depth in the
  // file.
  out.image_type = h.bits == 32 ? 11 : image_type_of(h.info.bits, false);
  out.planes = 1;
  return Status::kOk;
}

// ---- Uncompressed rows -------------------------------------------------------------------------------------
void convert_row(const Header& h, const uint8_t* src, uint8_t* dst, uint32_t width) {
  switch (h.bits) {
    case 1:
      std::memcpy(dst, src, (width + 7) / 8);
      break;
    case 4:
      // Spreads the pixels to one byte each, high nibble first: 0x5A becomes 5 and 10. One-bit
      // rows stay packed.
      for (uint32_t x = 0; x < width; ++x) dst[x] = (x & 1) ? src[x / 2] & 0x0F : src[x / 2] >> 4;
      break;
    case 8:
      std::memcpy(dst, src, width);
      break;
    case 24:
      for (uint32_t x = 0; x < width; ++x, src += 3, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
      }
      break;
    default: {
      const unsigned bytes = h.bits / 8;
      for (uint32_t x = 0; x < width; ++x, src += bytes, dst += 3) {
        const uint32_t v = bytes == 2 ? le16(src) : le32(src);
        for (int c = 0; c < 3; ++c) {
          const Channel& ch = h.channel[c];
          // The final AND keeps the index inside the table when a mask has gaps, because
          // set_channel counts only its lowest run of ones. A channel without a mask gives 0.
          dst[c] = ch.width ? ch.expand[(v & ch.mask) >> ch.shift & ((1u << ch.width) - 1)] : 0;
        }
      }
    }
  }
}

Status read_plain(InputStream& in, const Header& h, PixelSink& sink) {
  const PictureInfo& pi = h.info;
  const size_t stride = (size_t(pi.width) * h.bits + 31) / 32 * 4;
  std::vector<uint8_t> line(stride);
  ByteReader r(in, h.data_offset);
  for (uint32_t i = 0; i < pi.height; ++i) {
    // The last row may lack its padding.
    const size_t want = std::min<uint64_t>(stride, r.remaining());
    // parse has made sure that the pixels of the last row are there, so a shortened read lacks
    // padding only.
    if (!r.read(line.data(), want)) return Status::kMalformed;
    // Sink rows count from the top: of three bottom-up rows, the first in the file is row 2.
    const uint32_t y = h.height < 0 ? i : pi.height - 1 - i;
    uint8_t* dst = sink.writable_row(y);
    if (!dst) return sink.last_failure();
    convert_row(h, line.data(), dst, pi.width);
    if (const Status s = sink.progress(i + 1); s != Status::kOk) return s;
  }
  return Status::kOk;
}

// ---- Run-length rows ---------------------------------------------------------------------------------------
// Holds the one row being filled; rows that the data skips are left at colour 0.
class RleRows {
 public:
  // Keeps references to both arguments, so they must outlive the object. start() has to succeed
  // before pixels are put.
  RleRows(PixelSink& sink, const PictureInfo& info) : m_sink(sink), m_info(info) {}
  Status start() { return open_row(0); }
  // Past the right edge nothing is stored, but the column still advances, so a later delta starts
  // from where the data really stands.
  void put(uint8_t index) {
    if (m_row && m_x < m_info.width) m_row[m_x] = index;
    ++m_x;
  }
  // Moves to column x of the file row `file_row` (0 = bottom), finishing the rows in between.
  Status move_to(uint32_t file_row, uint32_t x) {
    // Works only forwards. Each row passed over is finished and the next one opened and cleared,
    // and the loop stops at the picture's height however far a delta points.
    while (m_file_row < file_row && m_file_row < m_info.height) {
      if (const Status s = finish_row(); s != Status::kOk) return s;
    }
    m_x = x;
    return Status::kOk;
  }
  // Opens and clears the rows that the data never reached, so a picture that ends early has colour
  // 0 there.
  Status finish_all() { return move_to(m_info.height, 0); }
  uint32_t file_row() const { return m_file_row; }
  uint32_t x() const { return m_x; }

 private:
  Status finish_row() {
    ++m_file_row;
    if (const Status s = m_sink.progress(m_file_row); s != Status::kOk) return s;
    return m_file_row < m_info.height ? open_row(m_file_row) : Status::kOk;
  }
  Status open_row(uint32_t file_row) {
    m_row = m_sink.writable_row(m_info.height - 1 - file_row);
    if (!m_row) return m_sink.last_failure();
    // One byte per pixel for 4-bit data too, which matches what put() stores.
    std::memset(m_row, 0, m_info.width);
    m_x = 0;
    return Status::kOk;
  }
  PixelSink& m_sink;
  const PictureInfo& m_info;
  uint8_t* m_row = nullptr;
  uint32_t m_file_row = 0;
  uint32_t m_x = 0;
};

Status read_rle(InputStream& in, const Header& h, PixelSink& sink) {
  const bool four = h.compression == kRle4;
  RleRows rows(sink, h.info);
  if (const Status s = rows.start(); s != Status::kOk) return s;
  ByteReader r(in, h.data_offset);
  while (rows.file_row() < h.info.height) {
    const int count = r.byte();
    const int value = r.byte();
    // A negative value means that the data has run out. Without an end-of-bitmap code this is a
    // failure, unless the last row was already finished and the loop has ended.
    if (count < 0 || value < 0) return Status::kMalformed;
    if (count > 0) {
      // In RLE4 the two nibbles alternate: count 5 with value 0x12 places 1, 2, 1, 2, 1.
      for (int i = 0; i < count; ++i) rows.put(four ? ((i & 1) ? value & 0x0F : value >> 4) : uint8_t(value));
      continue;
    }
    if (value == 0) {  // end of line
      if (const Status s = rows.move_to(rows.file_row() + 1, 0); s != Status::kOk) return s;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // delta
      const int dx = r.byte();
      const int dy = r.byte();
      if (dx < 0 || dy < 0) return Status::kMalformed;
      if (const Status s = rows.move_to(rows.file_row() + uint32_t(dy), rows.x() + uint32_t(dx)); s != Status::kOk)
        return s;
    } else {  // literal run of `value` pixels, padded to a 16-bit boundary
      // Five RLE4 pixels take 3 bytes and are padded to 4. The largest run, 255 bytes in RLE8, is
      // padded to 256 and just fills the buffer.
      const int bytes = four ? (value + 1) / 2 : value;
      uint8_t literal[256];
      if (!r.read(literal, size_t(bytes + (bytes & 1)))) return Status::kMalformed;
      for (int i = 0; i < value; ++i)
        rows.put(four ? ((i & 1) ? literal[i / 2] & 0x0F : literal[i / 2] >> 4) : literal[i]);
    }
  }
  return rows.finish_all();
}

Status read(InputStream& in, PixelSink& sink, const Limits& limits) {
  Header h;
  if (const Status s = parse(in, h, limits); s != Status::kOk) return s;
  // The sink must know size, depth and palette before it is asked for a row.
  if (const Status s = sink.begin(h.info); s != Status::kOk) return s;
  return h.compression == kRle8 || h.compression == kRle4 ? read_rle(in, h, sink) : read_plain(in, h, sink);
}

// ---- Writing -----------------------------------------------------------------------------------------------
Status write(OutputStream& out, PixelSource& source, uint8_t compression) {
  if (compression != kCompressNone) return Status::kCannotSave;
  const PictureInfo& pi = source.info();
  // Rounds up to a depth that is written here: 2 bits become 4, and 15 or 16 become 24.
  const unsigned bits = pi.bits == 1 ? 1 : pi.bits <= 4 ? 4 : pi.bits == 8 ? 8 : 24;
  const unsigned entries = bits <= 8 ? 1u << bits : 0;
  const uint64_t stride = (uint64_t(pi.width) * bits + 31) / 32 * 4;
  // For 8 bits this is 14 + 40 + 4 × 256 = 1078.
  const uint64_t offset = kFileHeaderSize + 40 + 4 * entries;
  const uint64_t total = offset + stride * pi.height;
  // The file size has a 32-bit field, so a larger total is refused before a byte goes out.
  if (total > 0xFFFFFFFFu) return Status::kCannotSave;

  // Bytes not set below stay 0, among them the compression field, which thus says uncompressed.
  uint8_t head[kFileHeaderSize + 40] = {'B', 'M'};
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) head[at + i] = uint8_t(v >> (8 * i));
  };
  put32(2, uint32_t(total));
  put32(10, uint32_t(offset));
  put32(14, 40);
  put32(18, pi.width);
  put32(22, pi.height);
  head[26] = 1;
  head[28] = uint8_t(bits);
  put32(34, uint32_t(stride * pi.height));
  put32(38, metres_from_dpi(pi.xdpi));
  put32(42, metres_from_dpi(pi.ydpi));
  put32(46, entries);
  if (!out.write(head, sizeof head)) return Status::kWriteError;

  // A 4-bit gray picture keeps its levels as value × 17; it is written as 16 gray indexes.
  const bool gray16 = pi.gray && bits == 4;
  // A copy, because the gray levels are filled in over the palette and the source's own must stay
  // as it is.
  PictureInfo palette_owner = pi;
  if (gray16) fill_gray_levels(palette_owner, 16);
  else if (pi.gray) fill_gray_ramp(palette_owner);
  for (unsigned i = 0; i < entries; ++i) {
    const Rgb& c = palette_owner.palette[i];
    const uint8_t e[4] = {c.blue, c.green, c.red, 0};
    if (!out.write(e, 4)) return Status::kWriteError;
  }

  std::vector<uint8_t> line(stride, 0);
  for (uint32_t i = 0; i < pi.height; ++i) {
    const uint8_t* src = source.row(pi.height - 1 - i);
    if (!src) return source.last_failure();
    switch (bits) {
      case 1:
        std::memcpy(line.data(), src, (pi.width + 7) / 8);
        // Clears the bits behind the last pixel: with a width of 10, byte 1 is masked with 0xC0.
        if (pi.width % 8) line[(pi.width - 1) / 8] &= uint8_t(0xFF << (8 - pi.width % 8));
        break;
      case 4:
        // The nibbles are ORed in, so the row before has to be wiped first.
        std::fill(line.begin(), line.end(), 0);
        for (uint32_t x = 0; x < pi.width; ++x) {
          const uint8_t v = (gray16 ? gray16_index(src[x]) : src[x]) & 0x0F;
          line[x / 2] |= (x & 1) ? v : uint8_t(v << 4);
        }
        break;
      case 8: std::memcpy(line.data(), src, pi.width); break;
      default:
        for (uint32_t x = 0; x < pi.width; ++x) {
          line[3 * x] = src[3 * x + 2];
          line[3 * x + 1] = src[3 * x + 1];
          line[3 * x + 2] = src[3 * x];
        }
    }
    // The padding at the end goes out as zeros, because the buffer starts zeroed and the pixel
    // loops never write beyond the row's pixels.
    if (!out.write(line.data(), stride)) return Status::kWriteError;
    if (const Status s = source.progress(i + 1); s != Status::kOk) return s;
  }
  return Status::kOk;
}

}  // namespace

const Codec kBmpCodec = {kFormatBmp, "BMP", recognise, describe, read, write};

}  // namespace format
