// Saving without ever leaving a half-written picture: write a temporary file in the target's directory (so the
// rename stays on one file system and is atomic), sync it, then rename it over the target.
#include "replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace format {

ReplacementFile::~ReplacementFile() {
  if (m_fd >= 0) close(m_fd);
  if (!m_temporary.empty()) unlink(m_temporary.c_str());
}

bool ReplacementFile::open(const char* target) {
  m_target = target;
  // Saving onto a symbolic link replaces the file it points to, not the link.
  char resolved[PATH_MAX];
  if (realpath(target, resolved)) m_target = resolved;
  const size_t slash = m_target.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : m_target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
  if (name.empty()) return false;
  std::string pattern = directory + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  m_fd = mkostemp(buffer.data(), O_CLOEXEC);
  if (m_fd < 0) return false;
  m_temporary = buffer.data();
  return true;
}

bool ReplacementFile::commit() {
  if (m_fd < 0) return false;
  struct stat st;
  mode_t mode;
  if (stat(m_target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  // A file system without permissions (a memory card) refuses fchmod; that does not spoil the picture.
  (void)fchmod(m_fd, mode);
  const bool written = fsync(m_fd) == 0;
  const bool closed = close(m_fd) == 0;
  m_fd = -1;
  if (!written || !closed || rename(m_temporary.c_str(), m_target.c_str()) != 0) return false;
  m_temporary.clear();
  return true;
}

}  // namespace format
