// The per-user lock and the hand-over socket. The lock is an flock on a file, so it goes with the process however
// it ends; the socket is made anew by every first instance. Paths travel NUL-terminated, one connection per start;
// the holder answers one byte once it has them all, since a holder that ends with the connection still queued
// drops it unread, and the sender must then know that its files were not taken.
// Only the holder touches the two names: it removes the socket, then the lock file, and only then lets the lock
// go, so a start that takes over after it finds neither name pointing at anything of the old holder's.
#include "single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int kConnectAttempts = 40;  // the first instance may still be starting: about two seconds in all
constexpr int kLockAttempts = 8;      // each retry means a holder ended between our open and our flock
constexpr long kAttemptPauseNs = 50'000'000;
constexpr int kAcknowledgeWaitS = 10;  // the holder takes handed files on a timer, so not in the middle of a job
constexpr char kAcknowledge = 'T';

std::string lock_path(const std::string& dir) { return dir + "tavrin-" + std::to_string(getuid()) + ".lock"; }
std::string socket_path(const std::string& dir) { return dir + "tavrin-" + std::to_string(getuid()) + ".sock"; }

bool socket_address(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int start_listening(const std::string& path) {
  sockaddr_un address;
  if (!socket_address(path, address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  unlink(path.c_str());  // left by an instance that ended without cleaning up; the lock says it is gone
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool send_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);  // a holder that ends is an answer, not a signal
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void pause_between_attempts() {
  const timespec pause{0, kAttemptPauseNs};
  nanosleep(&pause, nullptr);
}

int connect_to(const std::string& path) {
  sockaddr_un address;
  if (!socket_address(path, address)) return -1;
  for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    pause_between_attempts();
  }
  return -1;
}

// Reads one sender's paths to the end of its data; false, with nothing taken, when the sender stalls or fails.
bool read_paths(int fd, std::vector<std::string>& paths) {
  std::string data;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  for (size_t start = 0; start < data.size();) {
    const size_t end = data.find('\0', start);
    if (end == std::string::npos) break;  // a path cut short is no path
    if (end > start) paths.push_back(data.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

bool acknowledged(int fd) {
  const timeval limit{kAcknowledgeWaitS, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  char answer = 0;
  ssize_t n;
  do n = read(fd, &answer, 1);
  while (n < 0 && errno == EINTR);
  return n == 1 && answer == kAcknowledge;
}

// True when `path` still names the file open on fd. A holder that ends removes the lock file before it lets the
// lock go, so a start that opened the file just before may then win an flock on a file that no longer has a name,
// while the next start makes a new file under the name and locks that: two holders. The name decides.
bool names_open_file(const std::string& path, int fd) {
  struct stat named, open_file;
  return stat(path.c_str(), &named) == 0 && fstat(fd, &open_file) == 0 && named.st_dev == open_file.st_dev &&
         named.st_ino == open_file.st_ino;
}

}  // namespace

std::string instance_directory() {
  for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      std::string dir = value;
      if (dir.back() != '/') dir += '/';
      return dir;
    }
  }
  return "/tmp/";
}

InstanceLock acquire_instance_lock(const std::string& dir) {
  InstanceLock lock;
  const std::string path = lock_path(dir);
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return lock;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return lock;
    }
    if (names_open_file(path, fd)) {
      lock.lock_fd = fd;
      lock.dir = dir;
      lock.listen_fd = start_listening(socket_path(dir));
      return lock;
    }
    close(fd);
  }
  return lock;
}

void release_instance_lock(InstanceLock& lock) {
  if (lock.listen_fd >= 0) close(lock.listen_fd);
  if (lock.lock_fd >= 0) {
    unlink(socket_path(lock.dir).c_str());
    unlink(lock_path(lock.dir).c_str());
    close(lock.lock_fd);
  }
  lock = InstanceLock{};
}

bool hand_files_to_running_instance(const std::string& dir, const std::vector<std::string>& paths) {
  const int fd = connect_to(socket_path(dir));
  if (fd < 0) return false;
  bool sent = true;
  for (const std::string& path : paths) sent = sent && send_all(fd, path.c_str(), path.size() + 1);
  sent = sent && shutdown(fd, SHUT_WR) == 0 && acknowledged(fd);
  close(fd);
  return sent;
}

InstanceLock acquire_instance_lock_after_holder(const std::string& dir) {
  InstanceLock lock = acquire_instance_lock(dir);
  for (int attempt = 1; lock.lock_fd < 0 && attempt < kConnectAttempts; ++attempt) {
    pause_between_attempts();
    lock = acquire_instance_lock(dir);
  }
  return lock;
}

std::vector<std::string> take_handed_files(const InstanceLock& lock) {
  std::vector<std::string> paths;
  if (lock.listen_fd < 0) return paths;
  for (;;) {
    const int fd = accept4(lock.listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) break;
    // The sender writes everything and ends its side at once; a short timeout keeps a stalled one from holding us.
    const timeval limit{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (read_paths(fd, paths)) send(fd, &kAcknowledge, 1, MSG_NOSIGNAL);
    close(fd);
  }
  return paths;
}
