// Byte streams under the codecs: a file or a memory block to read from, a file or a growing buffer to write to.
// Reads never go past what the stream holds; a short read is how a codec learns that a file is truncated.
#pragma once

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "file_mapping.h"

namespace format {

class InputStream {
 public:
  virtual ~InputStream() = default;
  virtual uint64_t size() const = 0;
  // Copies up to n bytes from offset; returns how many were there.
  virtual size_t read_at(uint64_t offset, void* out, size_t n) = 0;
  // The whole content at one address, or nullptr when it cannot be had without copying it.
  virtual const uint8_t* map() { return nullptr; }
  // Tells the stream that the mapped bytes read so far are not needed soon; they are read again if they are.
  virtual void release_mapped_pages() {}
  // True once the bytes under the stream were truncated or rewritten since it was opened: what was read from
  // them may not be what the file held.
  virtual bool changed() const { return false; }
};

class MemoryInput final : public InputStream {
 public:
  MemoryInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint64_t size() const override { return m_size; }
  size_t read_at(uint64_t offset, void* out, size_t n) override;
  const uint8_t* map() override { return m_data; }

 private:
  const uint8_t* m_data;
  size_t m_size;
};

class FileInput final : public InputStream {
 public:
  ~FileInput() override;
  bool open(const char* path);  // false: the file cannot be opened for reading
  uint64_t size() const override { return m_size; }
  size_t read_at(uint64_t offset, void* out, size_t n) override;
  // Mapped read-only; pages are dropped again by release_mapped_pages, so a file larger than memory can be
  // decoded straight from the mapping without its bytes piling up in the process.
  const uint8_t* map() override;
  void release_mapped_pages() override { m_mapping.release_pages(); }
  // Another process may truncate or rewrite the file at any time; its size and modification time tell.
  bool changed() const override;
  int64_t modified_time() const { return m_mtime.tv_sec; }  // seconds since 1970, local clock not applied

 private:
  FileMapping m_mapping;
  int m_fd = -1;
  uint64_t m_size = 0;
  timespec m_mtime{};
};

// Sequential little- or big-endian reading with a buffer; every read reports whether the bytes were there.
class ByteReader {
 public:
  explicit ByteReader(InputStream& in, uint64_t start = 0) : m_in(in), m_pos(start) {}
  uint64_t position() const { return m_pos - (m_end - m_next); }
  uint64_t size() const { return m_in.size(); }
  uint64_t remaining() const { const uint64_t p = position(); return p < size() ? size() - p : 0; }
  void seek(uint64_t offset) { m_pos = offset; m_next = m_end = 0; }
  bool skip(uint64_t n) { if (n > remaining()) return false; seek(position() + n); return true; }
  bool read(void* out, size_t n);
  // One byte, or -1 past the end; the decoders' inner loops use this.
  int byte() { return m_next < m_end ? m_buffer[m_next++] : refill_byte(); }
  bool u8(uint8_t& v);
  bool u16le(uint16_t& v);
  bool u32le(uint32_t& v);

 private:
  int refill_byte();
  InputStream& m_in;
  uint64_t m_pos;  // stream offset of m_buffer[m_end]
  size_t m_next = 0;
  size_t m_end = 0;
  uint8_t m_buffer[65536];
};

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  virtual bool write(const void* data, size_t n) = 0;
  virtual bool seek(uint64_t offset) = 0;
  virtual uint64_t tell() const = 0;
  virtual uint64_t size() const = 0;
  virtual size_t read_at(uint64_t offset, void* out, size_t n) = 0;  // what was written so far
  bool u8(uint8_t v) { return write(&v, 1); }
  bool u16le(uint16_t v) { const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)}; return write(b, 2); }
  bool u32le(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return write(b, 4);
  }
};

class MemoryOutput final : public OutputStream {
 public:
  bool write(const void* data, size_t n) override;
  bool seek(uint64_t offset) override { m_pos = offset; return true; }
  uint64_t tell() const override { return m_pos; }
  uint64_t size() const override { return m_bytes.size(); }
  size_t read_at(uint64_t offset, void* out, size_t n) override;
  const std::vector<uint8_t>& bytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
  uint64_t m_pos = 0;
};

// Writes through a buffer to a file descriptor that the caller owns; flush() reports the first failure.
class FileOutput final : public OutputStream {
 public:
  explicit FileOutput(int fd) : m_fd(fd) {}
  bool write(const void* data, size_t n) override;
  bool seek(uint64_t offset) override;
  uint64_t tell() const override { return m_pos + m_used; }
  uint64_t size() const override;
  size_t read_at(uint64_t offset, void* out, size_t n) override;
  bool flush();

 private:
  int m_fd;
  bool m_failed = false;
  uint64_t m_pos = 0;  // file offset of m_buffer[0]
  uint64_t m_high = 0;  // highest offset written
  size_t m_used = 0;
  std::vector<uint8_t> m_buffer = std::vector<uint8_t>(1 << 16);
};

}  // namespace format
