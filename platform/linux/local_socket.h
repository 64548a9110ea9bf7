#pragma once
// Local (AF_UNIX stream) sockets for the hand-over between copies of the program: listening,
// connecting, the peer's user, and lines sent and read before a deadline. Every descriptor made here
// is close-on-exec and nonblocking, and no write raises SIGPIPE.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/unique_fd.h"

namespace kestrel::platform::local_socket {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

// A socket listening at path whose file only this user may use (mode 0600). A socket file left at
// path is removed first, so call it only while holding what makes path this process's own (the
// instance lock). Empty when it cannot be had.
UniqueFd Listen(const std::string& path);
// The next connection waiting on listener; empty when none waits or accepting fails. error, when
// given, is set to 0, or to the errno of the failure (EAGAIN when none waits).
UniqueFd Accept(int listener, int* error = nullptr);
// Whether an accept that failed with error can only succeed once the process or the system has a
// descriptor or memory free again. The connection stays queued, so the listener stays ready.
bool AcceptLacksResources(int error);
// The user id of the process at the other end of a connected socket, or -1 when it cannot be had.
long PeerUid(int fd);

// A connection to the socket at path. While nothing accepts there yet (a first copy listens only
// just after taking its lock) it tries again every 50 ms until deadline; empty when it did not get
// through by then.
UniqueFd Connect(const std::string& path, Deadline deadline);
// Whether the other end has closed the connection (nothing waits for it).
bool HungUp(int fd);

// Sends what the socket takes now without waiting: the count of bytes sent, 0 when it takes none,
// -1 when the connection has failed or ended.
long SendSome(int fd, std::string_view data);
// Sends all of data, waiting for room until deadline; false when the connection fails or the
// deadline passes first.
bool SendAll(int fd, std::string_view data, Deadline deadline);
// Appends what has arrived (up to 16 KiB) to into without waiting: the count of bytes added, 0 when
// nothing waits, -1 when the connection has ended or failed.
long ReceiveSome(int fd, std::string& into);
// One line, returned without its '\n', read before deadline. pending holds what came after an earlier
// line and keeps what comes after this one. Nothing when the connection ends or fails, the deadline
// passes, or maxLength bytes (the '\n' counted) bring no line end.
std::optional<std::string> ReadLine(int fd, std::string& pending, std::size_t maxLength, Deadline deadline);

}  // namespace kestrel::platform::local_socket
