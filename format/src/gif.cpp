// GIF through giflib: GIF87a and GIF89a, interlaced or not, local or global colour table; the first frame only.
// The picture is the first frame's own rectangle; LZW data cannot expand more than kMaxPixelsPerByte per byte,
// which bounds what a small file may claim before the rows are allocated.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "codec.h"

namespace format {
namespace {

// Reading and describing both open a Decoder and call first_frame, which walks the records to the
// first image, checks its size and fills in the palette and depth. Reading then starts the sink
// with that header and decodes row by row into it, so the header always precedes the pixels.
// Writing goes the other way: it builds a full colour table, emits the descriptors and converts
// each source row to one index per pixel. giflib reaches the streams through two callbacks that
// find their stream in UserData.
constexpr uint64_t kMaxPixelsPerByte = 4096;

bool recognise(const uint8_t* head, size_t size) {
  return size >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0);
}

// Asks the reader for no more than is left, so near the end giflib gets a short count and itself
// reports the error; a failed read counts as 0 bytes.
int read_bytes(GifFileType* gif, GifByteType* out, int n) {
  auto* reader = static_cast<ByteReader*>(gif->UserData);
  const size_t want = std::min<uint64_t>(size_t(n), reader->remaining());
  return reader->read(out, want) ? int(want) : 0;
}

// One open decoder, closed however the reading ends.
class Decoder {
 public:
  // giflib keeps the address of m_reader and already reads the file's header inside DGifOpen, so
  // the reader must be built first and the object must stay where it is. A failed open leaves
  // m_gif null, which first_frame turns into kMalformed.
  explicit Decoder(InputStream& in) : m_reader(in) {
    int error = 0;
    m_gif = DGifOpen(&m_reader, read_bytes, &error);
  }
  ~Decoder() {
    if (m_gif) DGifCloseFile(m_gif, nullptr);
  }
  GifFileType* gif() const { return m_gif; }
  uint64_t remaining() const { return m_reader.remaining(); }

 private:
  ByteReader m_reader;
  GifFileType* m_gif = nullptr;
};

// Advances to the first image descriptor, skipping extensions.
Status first_frame(Decoder& d, PictureInfo& pi, const Limits& limits) {
  GifFileType* gif = d.gif();
  if (!gif) return Status::kMalformed;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return Status::kMalformed;
    if (type == TERMINATE_RECORD_TYPE) return Status::kMalformed;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return Status::kMalformed;
      // The sub-blocks must be read to their end, marked by a null block, before the next record
      // type can be read.
      while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return Status::kMalformed;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return Status::kMalformed;
    break;
  }
  const GifImageDesc& desc = gif->Image;
  if (desc.Width <= 0 || desc.Height <= 0) return Status::kMalformed;
  pi.width = uint32_t(desc.Width);
  pi.height = uint32_t(desc.Height);
  if (const Status s = check_size(pi.width, pi.height, limits); s != Status::kOk) return s;
  // Runs after the descriptor has been read, so only the bytes behind it count. With 100 bytes
  // left the limit is 101 × 4096 = 413696 pixels: 640 × 480 passes, 1000 × 1000 is refused.
  if (uint64_t(pi.width) * pi.height > (d.remaining() + 1) * kMaxPixelsPerByte) return Status::kMalformed;
  pi.file_type = file_type_word(kFormatGif, kCompressLzw);
  // A local colour table takes precedence over the global one.
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (!map || map->ColorCount <= 0 || map->ColorCount > 256 || !map->Colors) {
    // A GIF may leave its colours to the viewer; gray levels are as good a choice as any.
    pi.bits = 8;
    fill_gray_ramp(pi);
    return Status::kOk;
  }
  for (int i = 0; i < map->ColorCount; ++i)
    pi.palette[i] = Rgb{map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 0};
  pi.colors = uint16_t(map->ColorCount);
  // Rounds up to a depth the picture can have: 4 colours take 2 bits, 16 take 4, and 32 already
  // take 8.
  pi.bits = pi.colors <= 2 ? 1 : pi.colors <= 4 ? 2 : pi.colors <= 16 ? 4 : 8;
  return Status::kOk;
}

Status describe(InputStream& in, Description& out, const Limits& limits) {
  Decoder d(in);
  if (const Status s = first_frame(d, out.info, limits); s != Status::kOk) return s;
  out.compression = kCompressLzw;
  // Gray is passed as false, so even a file whose colours are all gray is described as a colour
  // type.
  out.image_type = image_type_of(out.info.bits, false);
  out.planes = 1;
  return Status::kOk;
}

Status read(InputStream& in, PixelSink& sink, const Limits& limits) {
  Decoder d(in);
  PictureInfo pi;
  if (const Status s = first_frame(d, pi, limits); s != Status::kOk) return s;
  if (const Status s = sink.begin(pi); s != Status::kOk) return s;
  std::vector<GifPixelType> line(pi.width);
  const bool interlaced = d.gif()->Image.Interlace;
  static constexpr uint32_t kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  uint32_t done = 0;
  for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
    // Rows arrive in file order, not top to bottom. An interlaced picture 10 rows high fills 0, 8,
    // then 4, then 2, 6, then 1, 3, 5, 7, 9.
    for (uint32_t y = interlaced ? kStart[pass] : 0; y < pi.height; y += interlaced ? kStep[pass] : 1) {
      if (DGifGetLine(d.gif(), line.data(), int(pi.width)) == GIF_ERROR) return Status::kMalformed;
      uint8_t* dst = sink.writable_row(y);
      if (!dst) return sink.last_failure();
      if (pi.bits == 1) {
        // One-bit rows are packed with the leftmost pixel in the high bit, and bits are only ORed
        // in, so the row must be cleared first. Pixel 10 sets 0x20 in byte 1; an index other than
        // 1 stays 0. The other depths take one byte per pixel.
        std::memset(dst, 0, (pi.width + 7) / 8);
        for (uint32_t x = 0; x < pi.width; ++x) dst[x / 8] |= uint8_t((line[x] == 1) << (7 - x % 8));
      } else {
        // An index past the colour table is shown as colour 0.
        for (uint32_t x = 0; x < pi.width; ++x) dst[x] = line[x] < pi.colors || pi.colors == 0 ? line[x] : 0;
      }
      // Counts decoded rows rather than passing y, which jumps back at each interlace pass.
      if (const Status s = sink.progress(++done); s != Status::kOk) return s;
    }
  }
  return Status::kOk;
}

// ---- Writing -----------------------------------------------------------------------------------------------
int write_bytes(GifFileType* gif, const GifByteType* data, int n) {
  // giflib takes a count other than n as a failed write.
  return static_cast<OutputStream*>(gif->UserData)->write(data, size_t(n)) ? n : 0;
}

Status write(OutputStream& out, PixelSource& source, uint8_t compression) {
  if (compression != kCompressLzw) return Status::kCannotSave;
  const PictureInfo& pi = source.info();
  if (pi.bits > 8 || pi.width > 65535 || pi.height > 65535) return Status::kCannotSave;
  const int bits = pi.bits == 1 ? 1 : pi.bits == 2 ? 2 : pi.bits == 4 ? 4 : 8;
  // The source's info is read-only, so gray pictures get their ramp in a copy of it.
  PictureInfo colours = pi;
  const bool gray16 = pi.gray && pi.bits == 4;
  if (gray16) fill_gray_levels(colours, 16);
  else if (pi.gray) fill_gray_ramp(colours);
  GifColorType table[256];
  // The table always has 2, 4, 16 or 256 entries, because GifMakeMapObject accepts only powers of
  // two.
  for (int i = 0; i < (1 << bits); ++i)
    table[i] = GifColorType{colours.palette[i].red, colours.palette[i].green, colours.palette[i].blue};

  int error = 0;
  GifFileType* gif = EGifOpen(&out, write_bytes, &error);
  if (!gif) return Status::kNoMemory;
  ColorMapObject* map = GifMakeMapObject(1 << bits, table);
  bool ok = map && EGifPutScreenDesc(gif, int(pi.width), int(pi.height), bits, 0, map) != GIF_ERROR &&
            EGifPutImageDesc(gif, 0, 0, int(pi.width), int(pi.height), false, nullptr) != GIF_ERROR;
  GifFreeMapObject(map);
  Status status = ok ? Status::kOk : Status::kWriteError;
  std::vector<GifPixelType> line(pi.width);
  for (uint32_t y = 0; status == Status::kOk && y < pi.height; ++y) {
    const uint8_t* src = source.row(y);
    if (!src) {
      status = source.last_failure();
      // Leaves the loop instead of returning, so that the encoder is still closed below.
      break;
    }
    // Unpacks each pixel to an index below 1 << bits. A 4-bit gray level of 136 becomes (136 + 8)
    // / 17 = 8, whose table entry is 136 again.
    for (uint32_t x = 0; x < pi.width; ++x)
      line[x] = pi.bits == 1 ? src[x / 8] >> (7 - x % 8) & 1 : gray16 ? gray16_index(src[x]) : src[x] & ((1 << bits) - 1);
    if (EGifPutLine(gif, line.data(), int(pi.width)) == GIF_ERROR) status = Status::kWriteError;
    else status = source.progress(y + 1);
  }
  // Closing writes the trailer and can fail too, but an earlier failure keeps its own status.
  if (EGifCloseFile(gif, &error) == GIF_ERROR && status == Status::kOk) status = Status::kWriteError;
  return status;
}

}  // namespace

const Codec kGifCodec = {kFormatGif, "GIF", recognise, describe, read, write};

}  // namespace format
