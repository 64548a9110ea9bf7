// Times the waits of the hand-over between copies of the program, which the tests only bound by a
// hang limit:
//   (a) a connect where no one listens, until it gives up at its 300 ms deadline;
//   (b) reading a line that is already there (deadline far off);
//   (c) reading a line that never comes, until the 200 ms deadline;
//   (d) the first copy's main-thread processor time over 600 ms while a later copy waits to be
//       accepted and no descriptor is free.
// Medians (and the largest) of the repetitions.
//
//   bench_instance [repetitions]      (QT_QPA_PLATFORM=offscreen unless set)
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/linux/local_socket.h"
#include "platform/qt/qt_instance.h"

using namespace kestrel::platform;
namespace ls = local_socket;
using namespace std::chrono_literals;

namespace {

struct Figures {
  double median, largest;
};

Figures Measure(int runs, const std::function<double()>& once) {
  std::vector<double> v;
  for (int i = 0; i < runs; ++i) v.push_back(once());
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.back()};
}

double MsSince(ls::Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(ls::Clock::now() - start).count();
}

// Runs the event loop for ms milliseconds, waiting for events in between.
void RunEventLoop(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

double MainThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A child with the given descriptor limit that connects, asks for a window that is not there and
// waits for the answer; exits 0 when it came.
pid_t StartLaterCopy(const std::string& socketPath, const rlimit& limit) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) _exit(1);
  const char request[] = "ACTIVATE Nothing\n";
  if (send(fd, request, sizeof request - 1, MSG_NOSIGNAL) != sizeof request - 1) _exit(1);
  pollfd p{fd, POLLIN, 0};
  char reply[16];
  _exit(poll(&p, 1, 10000) == 1 && read(fd, reply, sizeof reply) > 0 ? 0 : 1);
}

double FirstCopyCpuWhileNoDescriptorIsFree(const std::string& socketPath, bool& answered) {
  rlimit original{};
  getrlimit(RLIMIT_NOFILE, &original);
  const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
  close(lowestFree);
  rlimit full = original;
  full.rlim_cur = static_cast<rlim_t>(lowestFree);
  setrlimit(RLIMIT_NOFILE, &full);
  const pid_t child = StartLaterCopy(socketPath, original);
  const double before = MainThreadCpuMs();
  RunEventLoop(600);
  const double used = MainThreadCpuMs() - before;
  setrlimit(RLIMIT_NOFILE, &original);
  int status = 0;
  for (int waited = 0; waitpid(child, &status, WNOHANG) == 0 && waited < 10000; waited += 10) RunEventLoop(10);
  answered = answered && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return used;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char folder[] = "/tmp/kestrel-bench-instance-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  setenv("XDG_RUNTIME_DIR", folder, 1);
  QApplication app(argc, argv);

  const std::string nowhere = std::string(folder) + "/none.socket";
  const Figures connect = Measure(runs, [&] {
    const auto start = ls::Clock::now();
    ls::Connect(nowhere, start + 300ms);
    return MsSince(start);
  });

  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) return 1;
  UniqueFd ours(pair[0]), theirs(pair[1]);
  const Figures lineThere = Measure(runs * 100, [&] {
    std::string pending;
    ls::SendAll(theirs.Get(), "ACTIVATE Kestrel\n", ls::Clock::now() + 1s);
    const auto start = ls::Clock::now();
    ls::ReadLine(ours.Get(), pending, 4096, start + 60s);
    return MsSince(start) * 1000;
  });
  const Figures lineNever = Measure(runs, [&] {
    std::string pending;
    const auto start = ls::Clock::now();
    ls::ReadLine(ours.Get(), pending, 4096, start + 200ms);
    return MsSince(start);
  });

  QtInstance first("KestrelBench");
  if (first.PrevInstance()) return 1;
  bool answered = true;
  const Figures cpu = Measure(runs, [&] { return FirstCopyCpuWhileNoDescriptorIsFree(first.SocketPath(), answered); });

  std::printf("(a) connect, no one listening, deadline 300 ms:  %8.1f ms median, %8.1f ms largest\n", connect.median,
              connect.largest);
  std::printf("(b) read a line already there:                   %8.1f us median, %8.1f us largest\n",
              lineThere.median, lineThere.largest);
  std::printf("(c) read a line never sent, deadline 200 ms:     %8.1f ms median, %8.1f ms largest\n", lineNever.median,
              lineNever.largest);
  std::printf("(d) first copy's processor time in 600 ms with a\n"
              "    later copy waiting and no descriptor free:     %8.1f ms median, %8.1f ms largest%s\n",
              cpu.median, cpu.largest, answered ? "" : "  (a later copy was not answered!)");
  std::filesystem::remove_all(folder);
  return answered ? 0 : 1;
}
