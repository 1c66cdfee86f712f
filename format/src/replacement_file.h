// A file written beside its target under a temporary name and renamed over the target only when complete.
// Whatever happens before commit(), the target is untouched and the temporary file is gone afterwards.
#pragma once

#include <string>

namespace format {

class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile();  // removes the temporary file unless committed
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  bool open(const char* target);  // false: the directory cannot take a new file
  int fd() const { return m_fd; }
  bool commit();  // syncs, gives the file the target's permissions and renames it over the target

 private:
  std::string m_target;
  std::string m_temporary;
  int m_fd = -1;
};

}  // namespace format
