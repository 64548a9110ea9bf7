#include "platform/linux/detached_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/unique_fd.h"

extern char** environ;

namespace kestrel::platform {

namespace {

// In the forked children only async-signal-safe calls are made: the parent may have other threads.
[[noreturn]] void Fail(int reportFd, int error) {
  (void)!write(reportFd, &error, sizeof error);
  _exit(127);
}

[[noreturn]] void BecomeProgram(const char* program, char* const* argv, char* const* envp, const char* folder,
                                int reportFd, int maxFd, bool handReady) {
  if (chdir(folder) != 0) Fail(reportFd, errno);
  const int null = open("/dev/null", O_RDWR);
  if (null < 0) Fail(reportFd, errno);
  for (int fd = 0; fd < 3; ++fd)
    if (dup2(null, fd) < 0) Fail(reportFd, errno);
  // Nothing else of the caller's is handed on: every other descriptor closes at exec.
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int fd = 3; fd < maxFd; ++fd)
      if (fd != reportFd) close(fd);
  }
  if (null > 2) close(null);
  // The ready descriptor stays open across exec; the report descriptor itself closes there.
  if (handReady) {
    if (reportFd == kReadyFd) {
      if (fcntl(kReadyFd, F_SETFD, 0) != 0) Fail(reportFd, errno);
    } else if (dup2(reportFd, kReadyFd) < 0) {
      Fail(reportFd, errno);
    }
  }
  // The caller's blocked and ignored signals are not the program's.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
  execve(program, argv, envp);
  Fail(reportFd, errno);
}

constexpr const char* kReadyVariable = "KESTREL_READY_FD";

}  // namespace

void SignalReady() {
  const char* fd = std::getenv(kReadyVariable);
  if (!fd) return;
  if (std::string(fd) == std::to_string(kReadyFd)) close(kReadyFd);
  unsetenv(kReadyVariable);
}

int StartDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workingFolder,
                  bool waitForReady) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The environment, with $KESTREL_READY_FD only where the program is to signal.
  const std::string readyVariable = std::string(kReadyVariable) + "=" + std::to_string(kReadyFd);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, kReadyVariable, std::strlen(kReadyVariable)) != 0 || (*e)[std::strlen(kReadyVariable)] != '=')
      envp.push_back(*e);
  if (waitForReady) envp.push_back(const_cast<char*>(readyVariable.c_str()));
  envp.push_back(nullptr);
  const long openMax = sysconf(_SC_OPEN_MAX);
  const int maxFd = openMax > 0 && openMax < 65536 ? static_cast<int>(openMax) : 65536;

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return errno;
  UniqueFd readEnd(fds[0]), writeEnd(fds[1]);

  const pid_t middle = fork();
  if (middle < 0) return errno;
  if (middle == 0) {
    readEnd.Reset();
    if (setsid() < 0) Fail(writeEnd.Get(), errno);
    const pid_t program_pid = fork();
    if (program_pid < 0) Fail(writeEnd.Get(), errno);
    if (program_pid > 0) _exit(0);
    BecomeProgram(program.c_str(), argv.data(), envp.data(), workingFolder.c_str(), writeEnd.Get(), maxFd, waitForReady);
  }
  writeEnd.Reset();
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  // The report pipe closes without a word when execve succeeds (with waitForReady, when the program
  // has closed its ready descriptor); otherwise it carries the errno.
  int error = 0;
  ssize_t n = -1;
  pollfd report{readEnd.Get(), POLLIN, 0};
  for (;;) {
    const int ready = poll(&report, 1, kReadyWaitMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return 0;  // still running and not yet ready: started all the same
    n = read(readEnd.Get(), &error, sizeof error);
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  if (n == static_cast<ssize_t>(sizeof error)) return error;
  return n == 0 ? 0 : EIO;
}

}  // namespace kestrel::platform
