// Replacement of the output file. The temporary file lives in the target's directory so that the final rename
// is atomic on one file system; its name starts with a dot and ends in random letters.
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string temporary_name;
std::string target_name;

}  // namespace

HFILE create_output_beside(const char* final_name) {
  target_name = final_name;
  // Writing through a symbolic link replaces the file it points to, as truncating it would have done.
  char resolved[PATH_MAX];
  if (::realpath(final_name, resolved)) target_name = resolved;
  const size_t slash = target_name.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : target_name.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target_name : target_name.substr(slash + 1);
  std::string pattern = dir + "." + base + ".XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return HFILE_ERROR;
  ::close(fd);
  temporary_name = pattern;
  OFSTRUCT of;
  const HFILE file = OpenFile(temporary_name.c_str(), &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) std::remove(temporary_name.c_str());
  return file;
}

bool commit_output(HFILE file) {
  _lclose(file);
  struct stat existing;
  mode_t mode;
  if (::stat(target_name.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::chmod(temporary_name.c_str(), mode);
  if (std::rename(temporary_name.c_str(), target_name.c_str()) != 0) {
    std::remove(temporary_name.c_str());
    return false;
  }
  return true;
}

void discard_output(HFILE file) {
  _lclose(file);
  std::remove(temporary_name.c_str());
}
