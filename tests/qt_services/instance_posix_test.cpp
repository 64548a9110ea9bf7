// The POSIX pieces of the hand-over without Qt: the instance lock and the local sockets, on real files
// and sockets in a temporary folder.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/instance_lock.h"
#include "platform/linux/local_socket.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace kestrel::platform {
namespace {

using namespace std::chrono_literals;
using State = InstanceLock::State;
using test::PathExists;
using test::ReadWholeFile;
using test::TempDir;
using test::WaitUntil;

std::string OwnPid() { return std::to_string(getpid()) + "\n"; }

// A forked child that is killed, unless it was reaped, when the test ends.
struct Child {
  pid_t pid = -1;
  ~Child() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

TEST(InstanceLock, TakenWhereNoOpenHoldsItAndRefusedWhereOneDoes) {
  struct Case {
    const char* what;
    // Makes what the case needs below folder; returns the lock's path.
    std::string (*prepare)(const TempDir& folder, std::unique_ptr<InstanceLock>& holder);
    State expected;
  };
  const Case cases[] = {
      {"no file yet", [](const TempDir& f, std::unique_ptr<InstanceLock>&) { return f / "a.lock"; }, State::Held},
      {"a file left by a copy that ended",
       [](const TempDir& f, std::unique_ptr<InstanceLock>&) { return f.MakeFile("a.lock", "4000000000\nold\n"); },
       State::Held},
      {"held by another open in this process",
       [](const TempDir& f, std::unique_ptr<InstanceLock>& holder) {
         holder = std::make_unique<InstanceLock>(f / "a.lock");
         return f / "a.lock";
       },
       State::HeldElsewhere},
      {"a folder at the path", [](const TempDir& f, std::unique_ptr<InstanceLock>&) { return f.MakeFolder("a.lock"); },
       State::Failed},
      {"no folder for the file", [](const TempDir& f, std::unique_ptr<InstanceLock>&) { return f / "missing/a.lock"; },
       State::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    std::unique_ptr<InstanceLock> holder;
    const std::string path = c.prepare(folder, holder);
    if (holder) {
      ASSERT_EQ(holder->state(), State::Held);
    }
    const bool made = !PathExists(path);
    {
      InstanceLock lock(path);
      EXPECT_EQ(lock.state(), c.expected);
      if (c.expected == State::Held) {
        EXPECT_EQ(ReadWholeFile(path), OwnPid());
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        if (made) {
          EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
      }
    }
    if (c.expected == State::Held) {
      EXPECT_FALSE(PathExists(path));  // removed by the holder
    }
    if (holder) {
      // A refused lock leaves the holder's file alone.
      EXPECT_EQ(ReadWholeFile(path), OwnPid());
      EXPECT_EQ(InstanceLock(path).state(), State::HeldElsewhere);
      holder.reset();
      EXPECT_EQ(InstanceLock(path).state(), State::Held);
    }
  }
}

// Whether process pid waits in /proc/locks for a lock on the file with inode ino.
bool WaitsForLock(pid_t pid, ino_t ino) {
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, arrow, kind, mode, access, owner, device;
    fields >> number >> arrow >> kind >> mode >> access >> owner >> device;
    const std::string inode = ":" + std::to_string(ino);
    if (arrow == "->" && owner == std::to_string(pid) && device.ends_with(inode)) return true;
  }
  return false;
}

TEST(InstanceLock, WaiterWhoseFileWasRemovedLocksTheFileAtThePath) {
  if (!std::ifstream("/proc/locks")) GTEST_SKIP() << "no /proc/locks to see the waiter by";
  TempDir folder;
  const std::string path = folder / "a.lock";
  int go[2], report[2], release[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(report), 0);
  ASSERT_EQ(pipe(release), 0);
  // Forked before the holder locks: a child with a copy of the holder's descriptor would hold its lock too.
  Child child{fork()};
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    close(go[1]);
    close(report[0]);
    close(release[1]);
    char byte;
    pollfd p{go[0], POLLIN, 0};
    if (poll(&p, 1, 10000) != 1 || read(go[0], &byte, 1) != 1) _exit(1);
    InstanceLock waiter(path, InstanceLock::Wait::UntilFree);
    const char state = static_cast<char>('0' + static_cast<int>(waiter.state()));
    if (write(report[1], &state, 1) != 1) _exit(1);
    // Holds the lock until the parent has looked (_exit leaves the file; the kernel lets go).
    p = {release[0], POLLIN, 0};
    poll(&p, 1, 10000);
    _exit(0);
  }
  close(go[0]);
  close(report[1]);
  close(release[0]);
  auto holder = std::make_unique<InstanceLock>(path);
  ASSERT_EQ(holder->state(), State::Held);
  struct stat held {};
  ASSERT_EQ(stat(path.c_str(), &held), 0);
  ASSERT_EQ(write(go[1], "g", 1), 1);
  // The child opened the holder's file and waits in flock for it.
  EXPECT_TRUE(WaitUntil([&] { return WaitsForLock(child.pid, held.st_ino); }, 10s));
  holder.reset();  // removes the file, then lets go: the child wakes holding a file no path names

  char state = 0;
  pollfd p{report[0], POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 10000), 1);
  ASSERT_EQ(read(report[0], &state, 1), 1);
  EXPECT_EQ(state, '0' + static_cast<int>(State::Held));
  // What the child holds is the file at the path: this process is refused it.
  EXPECT_EQ(InstanceLock(path).state(), State::HeldElsewhere);
  EXPECT_EQ(ReadWholeFile(path), std::to_string(child.pid) + "\n");

  close(release[1]);
  close(report[0]);
  close(go[1]);
  int status = 0;
  ASSERT_TRUE(WaitUntil([&] { return waitpid(child.pid, &status, WNOHANG) == child.pid; }, 10s));
  child.pid = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

namespace ls = local_socket;

ls::Deadline In(std::chrono::milliseconds time) { return ls::Clock::now() + time; }

// How long a call with a deadline may take here: only that it ends, not how soon (bench/instance
// measures that), so that a busy machine cannot fail it.
constexpr auto kHangLimit = 20s;

// A socket file at path that no one listens on, as a copy that was killed leaves it.
void LeaveSocketFile(const std::string& path) {
  UniqueFd fd(socket(AF_UNIX, SOCK_STREAM, 0));
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(fd.Get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
}

TEST(LocalSocket, ConnectWhereNoOneListensFailsByTheDeadline) {
  TempDir folder;
  struct Case {
    const char* what;
    std::string path;
  };
  const Case cases[] = {
      {"nothing at the path", folder / "none.socket"},
      {"a socket file left behind", folder / "left.socket"},
      {"a plain file", folder.MakeFile("plain.socket", "x")},
      {"a path too long for a socket address", folder / std::string(sizeof(sockaddr_un::sun_path), 's')},
  };
  LeaveSocketFile(cases[1].path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = ls::Clock::now();
    EXPECT_FALSE(ls::Connect(c.path, In(300ms)));
    EXPECT_LT(ls::Clock::now() - start, kHangLimit);
  }
  EXPECT_FALSE(ls::Listen(cases[3].path));  // not bound under a shortened name either
  EXPECT_FALSE(PathExists(std::string(cases[3].path, 0, sizeof(sockaddr_un::sun_path) - 1)));
}

TEST(LocalSocket, ConnectWaitsForAListenerThatReplacesALeftOverSocket) {
  TempDir folder;
  const std::string path = folder / "app.socket";
  LeaveSocketFile(path);
  UniqueFd listener;
  std::thread later([&] {
    std::this_thread::sleep_for(200ms);
    listener = ls::Listen(path);
  });
  UniqueFd client = ls::Connect(path, In(5s));
  later.join();
  ASSERT_TRUE(listener);
  EXPECT_TRUE(client);
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  UniqueFd accepted = ls::Accept(listener.Get());
  ASSERT_TRUE(accepted);
  EXPECT_EQ(ls::PeerUid(accepted.Get()), static_cast<long>(geteuid()));
  EXPECT_FALSE(ls::Accept(listener.Get()));  // no one else waits, and Accept does not wait
}

TEST(LocalSocket, ReadLineTakesOneLineWithinTheLimitBeforeTheDeadline) {
  constexpr std::size_t kLimit = 8;
  struct Case {
    const char* what;
    std::string sent;
    bool closed;  // the sender ends after sending
    std::vector<std::optional<std::string>> lines;
  };
  const Case cases[] = {
      {"one line", "OK\n", false, {"OK"}},
      {"two lines at once", "A\nBC\n", false, {"A", "BC"}},
      {"an empty line", "\n", false, {""}},
      {"a line of the longest length", "1234567\n", false, {"1234567"}},
      {"a line one byte too long", "12345678\n", false, {std::nullopt}},
      {"no line end within the limit", "12345678", false, {std::nullopt}},
      {"a line cut short", "PART", true, {std::nullopt}},
      {"a line, then the end", "OK\n", true, {"OK", std::nullopt}},
      {"nothing", "", false, {std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair), 0);
    UniqueFd ours(pair[0]), theirs(pair[1]);
    ASSERT_TRUE(ls::SendAll(theirs.Get(), c.sent, In(1s)));
    if (c.closed) theirs.Reset();
    EXPECT_EQ(ls::HungUp(ours.Get()), c.closed);
    std::string pending;
    for (const std::optional<std::string>& expected : c.lines) {
      // Only waiting for more that never comes may take until the deadline; the others answer
      // without waiting for theirs, which lies beyond the hang limit.
      const bool waits = !expected && !c.closed && c.sent.empty();
      const auto start = ls::Clock::now();
      EXPECT_EQ(ls::ReadLine(ours.Get(), pending, kLimit, In(waits ? 200ms : 2 * kHangLimit)), expected);
      EXPECT_LT(ls::Clock::now() - start, kHangLimit);
    }
  }
}

}  // namespace
}  // namespace kestrel::platform
