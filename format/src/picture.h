// The neutral picture every codec reads into and writes from: a description plus rows in the image store's form.
// Rows are reached one at a time through a sink or a source, so a codec never holds a whole picture itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace format {

// Palette entry in the image store's byte order: blue, green, red, reserved.
struct Rgb {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
  bool operator==(const Rgb&) const = default;
};

// Why a codec stopped. Each failure maps to one message of the library; kReported means someone below the codec
// (the image store) has already told the user, and kAborted is the user's Esc, which gets no message.
enum class Status {
  kOk,
  kMalformed,    // truncated or corrupt data
  kUnsupported,  // a valid file of a kind this library does not handle
  kTooLarge,     // the picture claims more than the library accepts
  kNoMemory,
  kReadError,
  kWriteError,
  kCannotSave,   // the picture cannot be expressed in the chosen file type
  kAborted,
  kReported,
};

// The file type word: format in the low byte, compression in the high byte.
enum FileFormat : uint8_t { kFormatBmp = 0, kFormatGif = 2, kFormatPcx = 3, kFormatTiff = 4, kFormatTga = 5 };
enum FileCompression : uint8_t {
  kCompressNone = 0,
  kCompressRle = 1,       // TARGA run-length
  kCompressCcitt = 2,     // TIFF
  kCompressPackBits = 3,  // TIFF PackBits, PC Paintbrush run-length
  kCompressLzw = 4,       // TIFF, GIF
  // Reported in the file information only, for TIFF files written with other schemes.
  kCompressDeflate = 5,
  kCompressJpeg = 6,
  kCompressOther = 7,
};
constexpr uint16_t file_type_word(uint8_t format, uint8_t compression) {
  return uint16_t(format | (compression << 8));
}

struct PictureInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bits = 0;  // bits per pixel as the file describes it: 1, 2, 4, 8, 15, 16 or 24
  bool gray = false;  // rows hold gray levels 0..255 (4-bit gray as level × 17), the palette is the ramp
  uint16_t colors = 0;  // palette entries in use
  std::array<Rgb, 256> palette{};
  uint16_t xdpi = 0;  // 0 = not given
  uint16_t ydpi = 0;
  uint16_t file_type = 0;  // the file type word that writes this picture back as it was read
};

// Storage form of a row: 1 bit per pixel packed from the most significant bit, one index or gray byte per pixel,
// or red, green, blue bytes.
constexpr unsigned storage_bits(unsigned bits) { return bits == 1 ? 1 : bits <= 8 ? 8 : 24; }
constexpr size_t row_bytes(const PictureInfo& info) {
  const unsigned depth = storage_bits(info.bits);
  return depth == 1 ? (size_t(info.width) + 7) / 8 : size_t(info.width) * (depth / 8);
}

// What the library accepts before it takes any memory for a picture.
struct Limits {
  uint32_t max_side = 65535;         // the image store keeps sizes in 16 bits
  uint64_t max_pixels = 1ull << 28;  // 768 MB of 24-bit rows
  uint64_t working_memory = uint64_t(512) << 20;  // the most a reader's own buffers may hold at one time
};

// Working memory of a reader that is not counted anywhere else: small, whatever the picture's size.
constexpr size_t kSmallBuffer = size_t(4) << 20;

// Receives a decoded picture. begin() takes the memory; writable_row() hands out a writable storage-form row of at least
// row_bytes() bytes that stays valid until the next call; progress() is told how many rows are finished and
// answers kAborted when the user pressed Esc.
class PixelSink {
 public:
  virtual ~PixelSink() = default;
  virtual Status begin(const PictureInfo& info) = 0;
  virtual uint8_t* writable_row(uint32_t y) = 0;  // nullptr: the failure is in last_failure()
  virtual Status progress(uint32_t rows_done) = 0;
  virtual Status last_failure() const { return Status::kNoMemory; }
  // A reader's buffer of `bytes`, counted where the picture's own memory is counted, valid until the sink is
  // destroyed; nullptr when that memory cannot give it. Asked before begin(), so the picture yields to it.
  virtual uint8_t* working_memory(size_t bytes);

 private:
  std::vector<std::vector<uint8_t>> m_working;
};

// Gives a picture to a writer, row by row in any order.
class PixelSource {
 public:
  virtual ~PixelSource() = default;
  virtual const PictureInfo& info() const = 0;
  virtual const uint8_t* row(uint32_t y) = 0;  // nullptr: the failure is in last_failure()
  virtual Status progress(uint32_t rows_done) = 0;
  virtual Status last_failure() const { return Status::kReadError; }
};

// A whole picture in memory: the sink and source of tests, fuzzers and benchmarks.
class MemoryPicture final : public PixelSink, public PixelSource {
 public:
  MemoryPicture() = default;
  explicit MemoryPicture(const PictureInfo& info) { begin(info); }

  Status begin(const PictureInfo& info) override;
  uint8_t* writable_row(uint32_t y) override { return m_rows.data() + size_t(y) * m_stride; }
  const uint8_t* row(uint32_t y) override { return m_rows.data() + size_t(y) * m_stride; }
  const uint8_t* row(uint32_t y) const { return m_rows.data() + size_t(y) * m_stride; }
  Status progress(uint32_t) override { return Status::kOk; }
  const PictureInfo& info() const override { return m_info; }
  PictureInfo& info() { return m_info; }
  size_t stride() const { return m_stride; }

 private:
  PictureInfo m_info;
  size_t m_stride = 0;
  std::vector<uint8_t> m_rows;
};

}  // namespace format
