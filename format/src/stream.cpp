// Byte streams under the codecs. Files are read with pread so that a codec may jump around a file freely.
// A failed write sticks: every later write and the final flush report it, so a save can never look complete.
#include "stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace format {

size_t MemoryInput::read_at(uint64_t offset, void* out, size_t n) {
  // Tested first so that m_size - offset cannot wrap. Near the end the count is short: 4 bytes
  // asked at offset 8 of 10 give 2.
  if (offset >= m_size) return 0;
  const size_t count = std::min<uint64_t>(n, m_size - offset);
  std::memcpy(out, m_data + offset, count);
  return count;
}

FileInput::~FileInput() {
  if (m_fd >= 0) close(m_fd);
}

// Null when the file is not open or cannot be mapped. The mapping belongs to m_mapping, so the
// pointer must not outlive this object.
const uint8_t* FileInput::map() {
  if (m_fd < 0 || !m_mapping.map(m_fd, m_size)) return nullptr;
  return m_mapping.data();
}

// Compares the file with the size and time noted by open(). READ_IMAGEFILE asks after decoding and
// drops the picture if they differ or the mapping was lost.
bool FileInput::changed() const {
  struct stat st;
  if (m_mapping.lost() || fstat(m_fd, &st) != 0) return true;
  return uint64_t(st.st_size) != m_size || st.st_mtim.tv_sec != m_mtime.tv_sec ||
         st.st_mtim.tv_nsec != m_mtime.tv_nsec;
}

bool FileInput::open(const char* path) {
  m_fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (m_fd < 0) return false;
  struct stat st;
  // Only regular files are accepted, as the code relies on a known size. On refusal the descriptor
  // stays in m_fd for the destructor to close.
  if (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  m_size = uint64_t(st.st_size);
  m_mtime = st.st_mtim;
  return true;
}

size_t FileInput::read_at(uint64_t offset, void* out, size_t n) {
  size_t done = 0;
  // pread may return less than asked, so it is repeated. Bytes appended after open() are not seen,
  // and an error looks like the end of the file: a short count.
  while (done < n && offset + done < m_size) {
    const ssize_t got = pread(m_fd, static_cast<uint8_t*>(out) + done, n - done, off_t(offset + done));
    if (got <= 0) break;
    done += size_t(got);
  }
  return done;
}

// Takes what is buffered, then reads the rest straight into the caller's memory. After a short
// read the reader stands behind the bytes it did get.
bool ByteReader::read(void* out, size_t n) {
  auto* dst = static_cast<uint8_t*>(out);
  const size_t buffered = std::min(n, m_end - m_next);
  std::memcpy(dst, m_buffer + m_next, buffered);
  m_next += buffered;
  if (buffered == n) return true;
  const uint64_t at = position();
  const size_t rest = n - buffered;
  const size_t got = m_in.read_at(at, dst + buffered, rest);
  seek(at + got);
  return got == rest;
}

int ByteReader::refill_byte() {
  // The position must be taken before m_end and m_next change. Afterwards m_pos is the offset just
  // past the buffered bytes.
  const uint64_t at = position();
  m_end = m_in.read_at(at, m_buffer, sizeof m_buffer);
  m_next = 0;
  m_pos = at + m_end;
  if (m_end == 0) return -1;
  return m_buffer[m_next++];
}

bool ByteReader::u8(uint8_t& v) {
  const int b = byte();
  if (b < 0) return false;
  v = uint8_t(b);
  return true;
}

bool ByteReader::u16le(uint16_t& v) {
  uint8_t b[2];
  if (!read(b, 2)) return false;
  v = uint16_t(b[0] | b[1] << 8);
  return true;
}

bool ByteReader::u32le(uint32_t& v) {
  uint8_t b[4];
  if (!read(b, 4)) return false;
  // Each byte is widened before the shift, because a top byte of 0x80 or more would overflow a
  // signed int.
  v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

bool MemoryOutput::write(const void* data, size_t n) {
  // Grows only when the write passes the end; bytes already present at m_pos are overwritten in
  // place.
  if (m_pos + n > m_bytes.size()) m_bytes.resize(m_pos + n);
  std::memcpy(m_bytes.data() + m_pos, data, n);
  m_pos += n;
  return true;
}

size_t MemoryOutput::read_at(uint64_t offset, void* out, size_t n) {
  if (offset >= m_bytes.size()) return 0;
  const size_t count = std::min<uint64_t>(n, m_bytes.size() - offset);
  std::memcpy(out, m_bytes.data() + offset, count);
  return count;
}

bool FileOutput::write(const void* data, size_t n) {
  if (m_failed) return false;
  const auto* src = static_cast<const uint8_t*>(data);
  while (n > 0) {
    // The buffer is flushed only when it is full and more data waits, so true does not yet mean
    // written. WRITE_IMAGEFILE therefore calls flush() before commit().
    if (m_used == m_buffer.size() && !flush()) return false;
    const size_t count = std::min(n, m_buffer.size() - m_used);
    std::memcpy(m_buffer.data() + m_used, src, count);
    m_used += count;
    src += count;
    n -= count;
  }
  return true;
}

bool FileOutput::flush() {
  size_t done = 0;
  while (!m_failed && done < m_used) {
    const ssize_t put = pwrite(m_fd, m_buffer.data() + done, m_used - done, off_t(m_pos + done));
    if (put <= 0) m_failed = true;
    else done += size_t(put);
  }
  // The position advances and the buffer is emptied even after a failure; m_failed is what keeps
  // the loss from being forgotten.
  m_pos += m_used;
  m_high = std::max(m_high, m_pos);
  m_used = 0;
  return !m_failed;
}

bool FileOutput::seek(uint64_t offset) {
  // Buffered bytes belong at the old m_pos, so they must go out before it moves.
  if (!flush()) return false;
  m_pos = offset;
  return true;
}

// Counts bytes still in the buffer, and m_high keeps the size from shrinking after a seek back.
uint64_t FileOutput::size() const { return std::max(m_high, m_pos + m_used); }

size_t FileOutput::read_at(uint64_t offset, void* out, size_t n) {
  // Without this flush, bytes still in the buffer would be missing from what is read back.
  if (!flush()) return 0;
  const ssize_t got = pread(m_fd, out, n, off_t(offset));
  return got > 0 ? size_t(got) : 0;
}

}  // namespace format
