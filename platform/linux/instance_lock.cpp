#include "platform/linux/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kestrel::platform {

namespace {
// Each pass ends only when a holder removed the file in between; this many in a row is no race.
constexpr int kMaxAttempts = 100;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
}  // namespace

InstanceLock::InstanceLock(std::string path, Wait wait) : path_(std::move(path)) {
  const int operation = LOCK_EX | (wait == Wait::No ? LOCK_NB : 0);
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    UniqueFd fd(open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd) return;
    int locked;
    do locked = flock(fd.Get(), operation);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Failed;
      return;
    }
    // The holder before us removes the file and then lets go: the file we opened may have been
    // removed, and another made at the path, by the time the lock is ours. Then it guards nothing.
    struct stat held {}, named {};
    if (fstat(fd.Get(), &held) != 0) return;
    if (stat(path_.c_str(), &named) != 0) {
      if (errno == ENOENT) continue;
      return;
    }
    if (!SameFile(held, named)) continue;
    fd_ = std::move(fd);
    state_ = State::Held;
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd_.Get(), 0) != 0 || pwrite(fd_.Get(), pid.data(), pid.size(), 0) < 0) {
      // Only for people reading the file: the lock is held all the same.
    }
    return;
  }
}

InstanceLock::~InstanceLock() {
  // Removed while still held: a copy that then gets the lock on the removed file sees that the path
  // names another file, or none, and opens it afresh.
  if (fd_) unlink(path_.c_str());
}

}  // namespace kestrel::platform
