#pragma once
// An advisory lock between processes: an exclusive flock(2) on a file or a folder, which every
// writer of what it guards takes before it writes. The kernel lets go of it when the holder's
// descriptor closes, however the holder ends. Taken on the folder that holds the guarded file, it
// leaves nothing behind and needs no write access to take.
#include <chrono>
#include <string>

#include "platform/linux/unique_fd.h"

namespace kestrel::platform {

// Opens path (a folder or a file; it must exist) for reading and takes the lock, waiting while
// another holds it, up to wait. The descriptor holds the lock until it closes; empty on failure,
// with error the errno value (EWOULDBLOCK when the wait ran out).
UniqueFd LockExclusive(const std::string& path, std::chrono::milliseconds wait, int& error);

}  // namespace kestrel::platform
