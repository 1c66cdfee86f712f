// A read-only mapping of a whole file that stays safe when another process truncates the file while it is read:
// the pages that are gone read as zeros instead of raising SIGBUS, and the mapping remembers that they were gone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace format {

class FileMapping {
 public:
  FileMapping() = default;
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  // False when the file cannot be mapped safely; the caller then reads it through pread.
  bool map(int fd, uint64_t size);
  const uint8_t* data() const { return static_cast<const uint8_t*>(m_base); }
  // Lets the pages read so far go; they come back from the file when they are read again.
  void release_pages();
  // True once a read found bytes that the file no longer has: what was decoded from them is not the file.
  bool lost() const;

 private:
  void* m_base = nullptr;
  size_t m_size = 0;
  int m_slot = -1;
};

}  // namespace format
