// The one interface behind which every file format sits: recognise, describe, read, write.
// Codecs see only streams and the neutral picture, so each can be tested and fuzzed without the image store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "picture.h"
#include "stream.h"

namespace format {

// What the file information shows about a file without decoding its pixels.
struct Description {
  PictureInfo info;
  uint8_t compression = kCompressNone;  // high byte of the file type word as the file information reports it
  uint16_t image_type = 0;              // 0..11, the image type names of the file dialogs
  uint8_t planes = 1;                   // colour planes or samples per pixel of the file
  std::string software;                 // the program that wrote the file, when the file says
};

// How many leading bytes recognise() is given (fewer when the file is shorter).
constexpr size_t kHeadBytes = 128;

struct Codec {
  uint8_t format;    // low byte of the file type word
  const char* name;  // for tests and tools
  bool (*recognise)(const uint8_t* head, size_t size);
  Status (*describe)(InputStream& in, Description& out, const Limits& limits);
  Status (*read)(InputStream& in, PixelSink& sink, const Limits& limits);
  // compression: the high byte of the requested file type word.
  Status (*write)(OutputStream& out, PixelSource& source, uint8_t compression);
};

extern const Codec kBmpCodec;
extern const Codec kPcxCodec;
extern const Codec kTgaCodec;
extern const Codec kTiffCodec;
extern const Codec kGifCodec;

// Formats with a signature come before TARGA, whose header can only be judged for plausibility.
const Codec* codec_for_content(const uint8_t* head, size_t size);
const Codec* codec_for_format(uint8_t format);

// ---- Helpers the codecs share ---------------------------------------------------------------------------
// Refuses a size of 0 or beyond the limits before any memory is taken.
Status check_size(uint64_t width, uint64_t height, const Limits& limits);
// Image type of a picture of these bits per pixel: 0..11 as the file dialogs name them.
uint16_t image_type_of(unsigned bits, bool gray);
void fill_gray_ramp(PictureInfo& info);
// Palette of `count` gray levels spread evenly from black to white.
void fill_gray_levels(PictureInfo& info, unsigned count);
// A sample of `width` bits scaled to 0..255, as a table indexed by the sample.
void make_expand_table(unsigned width, uint8_t* table);
uint16_t dpi_from_metres(int64_t pixels_per_metre);
uint32_t metres_from_dpi(uint16_t dpi);
// Index byte that a writer stores for a gray level of a 4-bit gray picture (levels are stored as value × 17).
inline uint8_t gray16_index(uint8_t level) { return uint8_t((level + 8) / 17); }

}  // namespace format
