// One running Tavrin per user: a lock file held for the life of the first instance, and beside it a socket on
// which that instance takes the files that a later start hands over. The holder removes both when it ends.
#pragma once

#include <string>
#include <vector>

struct InstanceLock {
  int lock_fd = -1;    // the held lock, -1 when another instance holds it
  int listen_fd = -1;  // the socket on which handed-over files arrive, -1 without one
  std::string dir;     // where the lock file and the socket are, while the lock is held
};

// The directory of the lock and the socket: $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp; names carry the user id.
std::string instance_directory();

// Takes the lock in `dir` and, when it is ours, starts listening. lock_fd is -1 when another instance has it.
InstanceLock acquire_instance_lock(const std::string& dir);
// Gives the lock up; a holder removes the socket and the lock file first, so that nothing stays behind.
void release_instance_lock(InstanceLock& lock);

// Hands absolute paths to the instance that holds the lock in `dir`; true only once that instance has answered
// that it took them, false when it could not be reached or ended before taking them.
bool hand_files_to_running_instance(const std::string& dir, const std::vector<std::string>& paths);
// Takes the lock, waiting a while for a holder that is ending to let it go.
InstanceLock acquire_instance_lock_after_holder(const std::string& dir);
// The paths handed over since the last call, without waiting; each sender is answered once its paths are taken.
std::vector<std::string> take_handed_files(const InstanceLock& lock);
