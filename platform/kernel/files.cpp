// Files: OpenFile and the _l/_h calls over POSIX descriptors, behind 16-bit HFILE handles.
// Failures report the classic DOS error codes, and a write that runs out of room returns a short count, as DOS did.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "kernel/full_path.h"
#include "kernel/handle_table.h"
#include "testing.h"
#include "winbase.h"

namespace {

enum DosError : WORD {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kSharingViolation = 32,
  kDiskFull = 39,
  kFileExists = 80,
};

struct FileTable {
  std::mutex lock;
  HandleTable<int, 12> descriptors;
  // Test hooks: writes left until the one that finds the disk full, and the observer of reads.
  std::atomic<unsigned> failing_write{0};
  std::atomic<void (*)(HFILE)> read_observer{nullptr};
};

FileTable& files() {
  static FileTable instance;
  return instance;
}

bool is_directory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// DOS tells a missing file (2) from a missing directory on the way to it (3); POSIX says ENOENT for both.
WORD dos_error(int error, const std::string& full_path) {
  switch (error) {
    case ENOENT:
      return is_directory(full_path.substr(0, full_path.rfind('/') + 1)) ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EBADF:
      return kInvalidHandle;
    case ENOMEM:
      return kNotEnoughMemory;
    case EBUSY:
    case ETXTBSY:
      return kSharingViolation;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EEXIST:
      return kFileExists;
    default:
      return kAccessDenied;  // EACCES, EPERM, EROFS, EISDIR and the rest
  }
}

int access_flags(UINT mode) {
  switch (mode & 3) {
    case OF_WRITE:
      return O_WRONLY;
    case OF_READWRITE:
      return O_RDWR;
    default:
      return O_RDONLY;
  }
}

// Opens a descriptor; a directory is refused, as DOS refuses to open one as a file. Sets errno on failure.
int open_descriptor(const char* path, int flags, mode_t create_mode) {
  int fd;
  do {
    fd = open(path, flags | O_CLOEXEC, create_mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    errno = EISDIR;
    return -1;
  }
  return fd;
}

HFILE register_descriptor(int fd) {
  FileTable& table = files();
  std::lock_guard guard(table.lock);
  const HFILE file = table.descriptors.insert(fd);
  if (!file) {
    close(fd);
    errno = EMFILE;
    return HFILE_ERROR;
  }
  return file;
}

int descriptor_of(HFILE file) {
  FileTable& table = files();
  std::lock_guard guard(table.lock);
  const int* fd = table.descriptors.find(file);
  return fd ? *fd : -1;
}

// Reads until count bytes or the end of the file; -1 only when nothing could be read.
long long read_fully(HFILE file, void* buffer, size_t count) {
  if (const auto observer = files().read_observer.load()) observer(file);
  const int fd = descriptor_of(file);
  if (fd < 0 || (!buffer && count > 0)) return -1;
  size_t done = 0;
  while (done < count) {
    const ssize_t got = read(fd, static_cast<char*>(buffer) + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return done > 0 ? static_cast<long long>(done) : -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<long long>(done);
}

// The write hook of the tests: true for the write that must find the disk full.
bool disk_full_now() {
  std::atomic<unsigned>& left = files().failing_write;
  unsigned n = left.load();
  while (n > 0 && !left.compare_exchange_weak(n, n - 1)) {
  }
  return n == 1;
}

// Writing 0 bytes sets the file's length to the current position, which is how DOS programs truncate or
// extend a file. A full disk ends the write early with the count written so far.
long long write_fully(HFILE file, const void* buffer, size_t count) {
  const int fd = descriptor_of(file);
  if (fd < 0) return -1;
  if (count == 0) {
    const off_t position = lseek(fd, 0, SEEK_CUR);
    return position >= 0 && ftruncate(fd, position) == 0 ? 0 : -1;
  }
  if (!buffer) return -1;
  if (disk_full_now()) return 0;
  size_t done = 0;
  while (done < count) {
    const ssize_t put = write(fd, static_cast<const char*>(buffer) + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == ENOSPC || errno == EDQUOT)) break;
    if (put < 0) return done > 0 ? static_cast<long long>(done) : -1;
    done += static_cast<size_t>(put);
  }
  return static_cast<long long>(done);
}

HFILE fail(LPOFSTRUCT of, WORD code) {
  of->nErrCode = code;
  return HFILE_ERROR;
}

void record_path(LPOFSTRUCT of, const std::string& full) {
  std::memcpy(of->szPathName, full.c_str(), full.size() + 1);
  const size_t used = offsetof(OFSTRUCT, szPathName) + full.size() + 1;
  of->cBytes = static_cast<BYTE>(used > 255 ? 255 : used);
  of->fFixedDisk = 1;
}

}  // namespace

extern "C" {

HFILE OpenFile(LPCSTR name, LPOFSTRUCT of, UINT style) {
  OFSTRUCT scratch{};
  if (!of) of = &scratch;
  // OF_REOPEN names the file by the path a previous call left in the record.
  std::string given = (style & OF_REOPEN) ? std::string(of->szPathName, strnlen(of->szPathName, sizeof of->szPathName))
                                          : std::string(name ? name : "");
  if (given.empty()) return fail(of, kFileNotFound);
  const std::string full = full_path_name(given.c_str());
  if (full.size() >= sizeof of->szPathName) return fail(of, kPathNotFound);
  record_path(of, full);
  of->nErrCode = 0;

  if (style & OF_PARSE) return 0;
  if (style & OF_DELETE) return unlink(full.c_str()) == 0 ? 1 : fail(of, dos_error(errno, full));

  int flags = access_flags(style);
  if (style & OF_CREATE) {
    // Creating always grants writing, as the DOS create call does, whatever access was asked for.
    flags = (flags == O_WRONLY ? O_WRONLY : O_RDWR) | O_CREAT | O_TRUNC;
  }
  const int fd = open_descriptor(full.c_str(), flags, 0666);
  if (fd < 0) return fail(of, dos_error(errno, full));
  const HFILE file = register_descriptor(fd);
  if (file == HFILE_ERROR) return fail(of, kTooManyOpenFiles);
  // OF_EXIST answers with the handle the file had while it was open, closed again.
  if (style & OF_EXIST) _lclose(file);
  return file;
}

HFILE _lopen(LPCSTR name, int mode) {
  if (!name) return HFILE_ERROR;
  const int fd = open_descriptor(name, access_flags(static_cast<UINT>(mode)), 0);
  return fd < 0 ? HFILE_ERROR : register_descriptor(fd);
}

// Attribute bit 0 makes the new file read-only; the handle still writes, as on DOS.
HFILE _lcreat(LPCSTR name, int attribute) {
  if (!name) return HFILE_ERROR;
  const mode_t mode = (attribute & 1) ? 0444 : 0666;
  const int fd = open_descriptor(name, O_RDWR | O_CREAT | O_TRUNC, mode);
  return fd < 0 ? HFILE_ERROR : register_descriptor(fd);
}

UINT _lread(HFILE file, LPVOID buffer, UINT bytes) {
  const long long done = read_fully(file, buffer, bytes);
  return done < 0 ? static_cast<UINT>(-1) : static_cast<UINT>(done);
}

UINT _lwrite(HFILE file, const void* buffer, UINT bytes) {
  const long long done = write_fully(file, buffer, bytes);
  return done < 0 ? static_cast<UINT>(-1) : static_cast<UINT>(done);
}

LONG _hread(HFILE file, LPVOID buffer, LONG bytes) {
  if (bytes < 0) return -1;
  return static_cast<LONG>(read_fully(file, buffer, static_cast<size_t>(bytes)));
}

LONG _hwrite(HFILE file, const void* buffer, LONG bytes) {
  if (bytes < 0) return -1;
  return static_cast<LONG>(write_fully(file, buffer, static_cast<size_t>(bytes)));
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  const int fd = descriptor_of(file);
  if (fd < 0) return -1;
  int whence;
  switch (origin) {
    case 0:
      whence = SEEK_SET;
      break;
    case 1:
      whence = SEEK_CUR;
      break;
    case 2:
      whence = SEEK_END;
      break;
    default:
      return -1;
  }
  // A position past the reach of a LONG cannot be reported, so it is refused without moving.
  const off_t before = lseek(fd, 0, SEEK_CUR);
  const off_t position = lseek(fd, offset, whence);
  if (position < 0) return -1;
  if (position > INT32_MAX) {
    lseek(fd, before, SEEK_SET);
    return -1;
  }
  return static_cast<LONG>(position);
}

HFILE _lclose(HFILE file) {
  FileTable& table = files();
  int fd;
  {
    std::lock_guard guard(table.lock);
    const int* found = table.descriptors.find(file);
    if (!found) return HFILE_ERROR;
    fd = *found;
    table.descriptors.erase(file);
  }
  // The descriptor is gone whatever close says (even on EINTR), so the handle is released either way.
  return close(fd) == 0 ? 0 : HFILE_ERROR;
}

}  // extern "C"

namespace tavrin_testing {

void fail_write_after(unsigned n) { files().failing_write = n; }
bool write_failure_pending() { return files().failing_write > 0; }
void observe_reads(void (*observer)(HFILE)) { files().read_observer = observer; }

}  // namespace tavrin_testing
