#include "platform/linux/detached_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/unique_fd.h"

extern char** environ;

namespace kestrel::platform {

namespace {

// In the forked children only async-signal-safe calls are made: the parent may have other threads.
[[noreturn]] void Fail(int reportFd, int error) {
  (void)!write(reportFd, &error, sizeof error);
  _exit(127);
}

[[noreturn]] void BecomeProgram(const char* program, char* const* argv, const char* folder, int reportFd,
                                int maxFd) {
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
  // The caller's blocked and ignored signals are not the program's.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
  execve(program, argv, environ);
  Fail(reportFd, errno);
}

}  // namespace

int StartDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workingFolder) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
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
    BecomeProgram(program.c_str(), argv.data(), workingFolder.c_str(), writeEnd.Get(), maxFd);
  }
  writeEnd.Reset();
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  // The report pipe closes without a word when execve succeeds; otherwise it carries the errno.
  int error = 0;
  ssize_t n;
  while ((n = read(readEnd.Get(), &error, sizeof error)) < 0 && errno == EINTR) {
  }
  if (n == static_cast<ssize_t>(sizeof error)) return error;
  return n == 0 ? 0 : EIO;
}

}  // namespace kestrel::platform
