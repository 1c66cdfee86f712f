// Temporary files: created inside a private folder of the chosen directory with their space reserved, so that two
// blocks are never promised the same free bytes of a disk; read and written by one-shot opens.
#include "gm_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gm_report.h"
#include "imgbank_testing.h"
#include "temp_dirs.h"
#include "temp_folders.h"

namespace {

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

std::string failing_reservations;  // tests: reservations in directories beginning with this fail

// Bytes from..size of the file are allocated on its disk (and read as zeros where they are new).
bool reserve(const char* name, DWORD from, DWORD size) {
  if (!failing_reservations.empty() && std::strncmp(name, failing_reservations.c_str(), failing_reservations.size()) == 0)
    return false;
  if (size <= from) return true;
  const int fd = open(name, O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool reserved = posix_fallocate(fd, (off_t)from, (off_t)(size - from)) == 0;
  close(fd);
  return reserved;
}

bool create_empty(const char* name) {
  OFSTRUCT of;
  HFILE file = OpenFile(name, &of, OF_CREATE | OF_READWRITE);
  if (file == HFILE_ERROR) return false;
  _lclose(file);
  return true;
}

}  // namespace

TempFile gm_create_temp_file(WORD number, DWORD size, char* name, LONG& error) {
  bool passed_over[kTempDirEntries] = {};
  for (;;) {
    char dir[kTempDirSize];
    const int entry = ChooseTempDir((uint64_t)size + 200, dir, sizeof dir, passed_over);
    if (entry == kTempDirCancelled) return TempFile::Cancelled;
    if (entry == kTempDirReported) {
      error = imgbank_error(kGmErrNoTempDir);
      return TempFile::Reported;
    }
    const std::string folder = temp_folder_in(dir);
    std::snprintf(name, kGmNameSize, "%sTMPID%03u.$$$", folder.empty() ? dir : folder.c_str(), (unsigned)number);
    if (folder.empty() || !create_empty(name)) {
      // Without the dialog, a directory that cannot be written is one more that has no room for us.
      if (!temp_dialogs_allowed()) {
        passed_over[entry] = true;
        continue;
      }
      error = gm_report(kGmErrCreate, name);
      return TempFile::Reported;
    }
    if (reserve(name, 0, size)) return TempFile::Created;
    gm_file_delete(name);
    passed_over[entry] = true;
  }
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

bool gm_file_set_length(const char* name, DWORD size) {
  struct stat st;
  if (stat(name, &st) != 0) return false;
  const DWORD old_size = (DWORD)st.st_size;
  if (truncate(name, (off_t)size) != 0) return false;
  if (reserve(name, old_size, size)) return true;
  truncate(name, (off_t)old_size);  // a failed resize leaves the block as it was
  return false;
}

void gm_file_delete(const char* name) {
  OFSTRUCT of;
  OpenFile(name, &of, OF_DELETE);
}

void imgbank_testing::fail_reservations_in(const char* dir) { failing_reservations = dir ? dir : ""; }

std::string imgbank_testing::temp_file_name(DWORD handle) {
  tag_GmBlock* block = gm_block_of(handle);
  if (!block || block->wFlags != kGmFlagFile) return "";
  char name[kGmNameSize];
  gm_block_file_name(*block, name);
  return name;
}
