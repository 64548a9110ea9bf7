#pragma once
// The lock that makes a process the first copy of the program: an exclusive flock(2) on a file. The
// kernel lets go of it when the holding process ends, however it ends, so the lock of a killed copy
// is simply free again. Two opens of the file exclude each other even within one process.
#include <string>

#include "platform/linux/unique_fd.h"

namespace kestrel::platform {

class InstanceLock {
 public:
  enum class State {
    Held,           // this object holds the lock
    HeldElsewhere,  // another open of the file holds it (another process, or another InstanceLock)
    Failed,         // the file cannot be opened or locked
  };
  enum class Wait { No, UntilFree };

  // Opens path (made with mode 0600 when missing) and takes the lock. Wait::No reports HeldElsewhere
  // at once; Wait::UntilFree waits for the holder to let go. The lock is only had on the file the
  // path names once it is taken (a holder removes the file before letting go). The holder's process
  // id is written into the file for people reading it; nothing is synced to disk.
  explicit InstanceLock(std::string path, Wait wait = Wait::No);
  ~InstanceLock();  // when held: removes the file, then lets go
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State state() const { return state_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  UniqueFd fd_;
  State state_ = State::Failed;
};

}  // namespace kestrel::platform
