/*
 * Connects copies of the program through a socket file, with calls that either return at once or
 * give up at a deadline. One side goes through Listen, Accept and PeerUid, the other through
 * Connect, and both then exchange data with the send and receive calls. The sockets are
 * nonblocking, so the waiting happens in one poll helper, and SendAll and ReadLine are loops of a
 * single attempt followed by a wait. Deadlines are points on the steady clock, so one deadline can
 * cover several calls and changes to the system time do not move it.
 */
#include "platform/linux/local_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <thread>

namespace kestrel::platform::local_socket {

namespace {
using namespace std::chrono_literals;

bool Address(const std::string& path, sockaddr_un& addr) {
  addr = {};
  addr.sun_family = AF_UNIX;
  // The length must stay below the array's size, which leaves room for the terminating zero the
  // cleared structure supplies. A longer path is refused, since a shortened one would name another
  // file.
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.data(), path.size());
  return true;
}

UniqueFd NewSocket() { return UniqueFd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)); }

// Waits until fd is ready for events, has hung up or failed (the next call on it tells which); false
// when the deadline passes first or poll fails.
bool WaitFor(int fd, short events, Deadline deadline) {
  for (;;) {
    // The time left is worked out anew on each round, so interruptions by signals do not stretch
    // the wait. Rounding up makes 0.4 ms a wait of 1 ms, where rounding down would give up early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

int SocketError(int fd) {
  // A nonblocking connect leaves its outcome here: writable only means that the attempt has ended,
  // and 0 means that it succeeded.
  int error = 0;
  socklen_t len = sizeof error;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) return errno;
  return error;
}
}  // namespace

UniqueFd Listen(const std::string& path) {
  sockaddr_un addr;
  if (!Address(path, addr)) return {};
  UniqueFd fd = NewSocket();
  if (!fd) return {};
  // bind fails when the name already exists, even if no process listens behind it.
  unlink(path.c_str());  // left by a copy that ended without cleaning up
  if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return {};
  // No one can connect before listen(), so the file's first mode (from the umask) admits no one.
  if (chmod(path.c_str(), 0600) != 0 || listen(fd.Get(), SOMAXCONN) != 0) {
    unlink(path.c_str());
    return {};
  }
  return fd;
}

UniqueFd Accept(int listener, int* error) {
  int fd;
  // An accepted socket does not inherit these flags from the listener on Linux, so they are asked
  // for again.
  do fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  while (fd < 0 && errno == EINTR);
  if (error) *error = fd < 0 ? errno : 0;
  return UniqueFd(fd);
}

// The caller can use this to pause before accepting again; the listener would otherwise report
// ready over and over while each accept fails.
bool AcceptLacksResources(int error) {
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

long PeerUid(int fd) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  // The kernel recorded these credentials when the connection was made, so the other end cannot
  // simply claim another user.
  if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return -1;
  return static_cast<long>(cred.uid);
}

UniqueFd Connect(const std::string& path, Deadline deadline) {
  sockaddr_un addr;
  if (!Address(path, addr)) return {};
  for (;;) {
    // Each attempt gets a fresh socket, because the state of one whose connect failed is
    // unspecified. At least one attempt is made even when the deadline has already passed.
    UniqueFd fd = NewSocket();
    if (!fd) return {};
    if (connect(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return fd;
    if (errno == EINPROGRESS && WaitFor(fd.Get(), POLLOUT, deadline) && SocketError(fd.Get()) == 0) return fd;
    const Clock::duration left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return {};
    // With 20 ms left it sleeps 20 ms and not 50, so the last try comes at about the deadline.
    std::this_thread::sleep_for(std::min<Clock::duration>(50ms, left));
  }
}

bool HungUp(int fd) {
  pollfd p{fd, 0, 0};  // hang-ups and errors are reported without being asked for
  return poll(&p, 1, 0) != 0;
}

long SendSome(int fd, std::string_view data) {
  if (data.empty()) return 0;
  ssize_t sent;
  // With MSG_NOSIGNAL a closed peer shows up as an error return; the signal would by default end
  // the process.
  do sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  while (sent < 0 && errno == EINTR);
  if (sent >= 0) return static_cast<long>(sent);
  return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}

bool SendAll(int fd, std::string_view data, Deadline deadline) {
  while (!data.empty()) {
    const long sent = SendSome(fd, data);
    if (sent < 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
    // It waits only after the socket took nothing; after a partial send the rest is tried at once.
    if (sent == 0 && !WaitFor(fd, POLLOUT, deadline)) return false;
  }
  return true;
}

long ReceiveSome(int fd, std::string& into) {
  char buffer[16 * 1024];
  ssize_t got;
  do got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
  while (got < 0 && errno == EINTR);
  if (got > 0) {
    into.append(buffer, static_cast<std::size_t>(got));
    return static_cast<long>(got);
  }
  if (got == 0) return -1;  // the other end has closed
  return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}

std::optional<std::string> ReadLine(int fd, std::string& pending, std::size_t maxLength, Deadline deadline) {
  for (;;) {
    // What is already in pending is searched first, so two lines that arrived together are
    // returned by two calls without the second touching the socket.
    const std::size_t end = pending.find('\n');
    if (end != std::string::npos) {
      // The line end counts: with maxLength 5, "abcd\n" is accepted and "abcde\n" is not.
      if (end + 1 > maxLength) return std::nullopt;
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      return line;
    }
    // With this many bytes and no line end, no later byte could bring the line within the limit,
    // so pending stops growing here.
    if (pending.size() >= maxLength) return std::nullopt;
    const long got = ReceiveSome(fd, pending);
    if (got < 0) return std::nullopt;
    if (got == 0 && !WaitFor(fd, POLLIN, deadline)) return std::nullopt;
  }
}

}  // namespace kestrel::platform::local_socket
