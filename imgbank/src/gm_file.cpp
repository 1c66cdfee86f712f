// Temporary files: names inside a private folder of the chosen directory, and one-shot reads and writes.
// The private folder (mode 0700, made once per directory) keeps another user or another copy of the program
// from predicting, replacing or truncating our files in a shared directory such as /tmp.
#include "gm_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "imgbank_testing.h"
#include "temp_dirs.h"

namespace {

class PrivateFolders {
 public:
  ~PrivateFolders() {
    for (auto& [dir, folder] : m_folders) rmdir(folder.c_str());  // only empty ones go; left files stay
  }
  // The private folder inside `dir` (ending in '/'), made on first use; "" when it cannot be made.
  std::string in(const std::string& dir) {
    auto found = m_folders.find(dir);
    if (found != m_folders.end()) {
      struct stat st;
      if (stat(found->second.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return found->second + "/";
      m_folders.erase(found);
    }
    std::string pattern = dir + "tavrin-imgbank-XXXXXX";
    if (!mkdtemp(pattern.data())) return "";
    m_folders[dir] = pattern;
    return pattern + "/";
  }

 private:
  std::map<std::string, std::string> m_folders;
};

PrivateFolders private_folders;

HFILE open_at(const char* name, DWORD offset) {
  OFSTRUCT of;
  HFILE file = OpenFile(name, &of, OF_READWRITE);
  if (file == HFILE_ERROR) return HFILE_ERROR;
  if (_llseek(file, (LONG)offset, 0) != (LONG)offset) {
    _lclose(file);
    return HFILE_ERROR;
  }
  return file;
}

}  // namespace

TempName gm_temp_file_name(WORD number, DWORD size, char* name) {
  char dir[kTempDirSize];
  if (!ChooseTempDir((uint64_t)size + 200, dir, sizeof dir)) return TempName::Cancelled;
  std::string folder = private_folders.in(dir);
  TempName result = folder.empty() ? TempName::Unusable : TempName::Chosen;
  if (folder.empty()) folder = dir;
  std::snprintf(name, kGmNameSize, "%sTMPID%03u.$$$", folder.c_str(), (unsigned)number);
  return result;
}

void gm_block_file_name(const tag_GmBlock& block, char* name) {
  const char* kept = static_cast<const char*>(GlobalLock(block.hFileName));
  name[0] = '\0';
  if (kept) {
    std::strncpy(name, kept, kGmNameSize - 1);
    name[kGmNameSize - 1] = '\0';
    GlobalUnlock(block.hFileName);
  }
}

LONG gm_file_read(const char* name, DWORD offset, void* buffer, DWORD count) {
  HFILE file = open_at(name, offset);
  if (file == HFILE_ERROR) return -1;
  UINT got = _lread(file, buffer, count);
  _lclose(file);
  return got == (UINT)-1 ? -1 : (LONG)got;
}

LONG gm_file_write(const char* name, DWORD offset, const void* buffer, DWORD count) {
  HFILE file = open_at(name, offset);
  if (file == HFILE_ERROR) return -1;
  UINT put = _lwrite(file, buffer, count);
  _lclose(file);
  return put != count ? -1 : (LONG)put;
}

bool gm_file_set_length(const char* name, DWORD size) { return truncate(name, (off_t)size) == 0; }

void gm_file_delete(const char* name) {
  OFSTRUCT of;
  OpenFile(name, &of, OF_DELETE);
}

std::string imgbank_testing::temp_file_name(DWORD handle) {
  tag_GmBlock* block = gm_block_of(handle);
  if (!block || block->wFlags != kGmFlagFile) return "";
  char name[kGmNameSize];
  gm_block_file_name(*block, name);
  return name;
}
