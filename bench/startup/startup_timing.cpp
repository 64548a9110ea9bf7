/*
 * Times program starts as seen from the X server: the clock runs from fork() until a top-level
 * window is mapped. A PrivateXvfb has to exist first, because it sets the DISPLAY that the started
 * programs inherit and owns the connection whose events TimeOneStart reads. Its stop-signal
 * handler sets only a flag, which the wait loop and ThrowIfInterrupted turn into an exception, so
 * that destructors end the server and remove the folders.
 */
#include "startup_timing.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace startup {
namespace {

volatile std::sig_atomic_t interrupted = 0;
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void Interrupt(int) { interrupted = 1; }

// Without SA_RESTART, so that a signal also ends the poll() being waited in.
void HandleStopSignals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

// SIGTERM to a child and the wait for its end, which a stop signal does not cut short.
void StopChild(pid_t pid) {
  kill(pid, SIGTERM);
  // Reaps the child, so no zombie is left between starts. An error other than EINTR, such as no
  // such child, ends the loop as well.
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void ThrowIfInterrupted() {
  if (interrupted) throw std::runtime_error("interrupted");
}

// The fresh folders of one start, removed with it.
struct FreshFolders {
  FreshFolders() {
    // mkdtemp() writes the unique suffix into this array, so it must be writable and not a pointer
    // to a literal.
    char name[] = "/tmp/kestrel-startup-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("mkdtemp");
    root = name;
    for (const char* sub : {"home", "config", "state", "data", "cache", "work"}) fs::create_directory(root / sub);
    fs::create_directory(root / "run");
    // XDG_RUNTIME_DIR is meant to be accessible to its owner alone, while create_directory leaves
    // the mode to the umask.
    fs::permissions(root / "run", fs::perms::owner_all);
    // A later start, not the first: the first opens the help window as well.
    fs::create_directory(root / "config" / "Kestrel");
    std::ofstream(root / "config" / "Kestrel" / "Kestrel.ini") << "[Settings]\nRunOnce=1\n";
  }
  ~FreshFolders() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  FreshFolders(const FreshFolders&) = delete;
  FreshFolders& operator=(const FreshFolders&) = delete;

  fs::path root;
};

}  // namespace

PrivateXvfb::PrivateXvfb() {
  HandleStopSignals(Interrupt);
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's write end closed, read() reports end of file as soon as Xvfb exits or cannot
  // be executed, instead of waiting out the timeout.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    throw std::runtime_error("fork");
  }
  // Xvfb writes its display number and a newline: "99\n" becomes DISPLAY ":99". A timeout, end of
  // file or stop signal also ends the reading.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c;
  while (poll(&p, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    // A constructor that throws gets no destructor call, so the server has to be stopped by hand
    // here and below.
    Stop();
    ThrowIfInterrupted();
    throw std::runtime_error("Xvfb did not start");
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  display_ = XOpenDisplay(nullptr);
  if (!display_) {
    Stop();
    throw std::runtime_error("cannot open the display");
  }
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  // Waits until the server has handled the event selection, so that no window of a later start can
  // be mapped unnoticed.
  XSync(display_, False);
}

PrivateXvfb::~PrivateXvfb() { Stop(); }

void PrivateXvfb::Stop() {
  // The connection goes before the server, since Xlib by default exits the process when a
  // connection breaks. Resetting both members makes a second call harmless to them.
  if (display_) XCloseDisplay(display_);
  display_ = nullptr;
  if (pid_ > 0) StopChild(pid_);
  pid_ = -1;
  HandleStopSignals(SIG_DFL);
}

std::string AbsoluteProgram(const std::string& program) {
  std::error_code error;
  // Resolves symbolic links and takes a relative name from the current folder; PATH is not
  // searched.
  const fs::path path = fs::canonical(program, error);
  if (error) throw std::runtime_error("no program " + program);
  return path.string();
}

std::optional<double> TimeOneStart(Display* display, const Command& command) {
  ThrowIfInterrupted();
  const FreshFolders folders;
  const fs::path& root = folders.root;
  std::vector<char*> argv;
  for (const std::string& argument : command.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  while (XPending(display)) {  // nothing left over from the start before
    XEvent e;
    XNextEvent(display, &e);
  }
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    for (const auto& [name, value] : command.environment) setenv(name.c_str(), value.c_str(), 1);
    if (chdir((root / "work").c_str()) != 0) _exit(127);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) throw std::runtime_error("fork");  // never kill(-1, ...) below
  std::optional<double> ms;
  const int xfd = ConnectionNumber(display);
  while (!ms && !interrupted) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (waited > 30000) break;
    // Xlib may already have read events into its own queue, where poll() on the socket would not
    // see them, so the queue is asked first. The 100 ms limit lets the loop recheck the time and
    // the flag.
    if (!XPending(display)) {
      pollfd p{xfd, POLLIN, 0};
      poll(&p, 1, 100);
      continue;
    }
    XEvent e;
    XNextEvent(display, &e);
    // Override-redirect windows, such as menus and tooltips, do not count as the program's window.
    if (e.type == MapNotify && !e.xmap.override_redirect)
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  // The child ends before the exception or the return, and so before the folders it uses are
  // removed.
  StopChild(pid);
  ThrowIfInterrupted();
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  // For 1, 2, 3, 4 the middle pair is v[1] and v[2], giving 2.5.
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Quantile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  // With 10, 20, 30, 40 and p = 0.9, at is 2.7, so the result is 30 + 0.7 * 10 = 37. p must lie in
  // 0 to 1; p = 1 or a single value returns the last one.
  const double at = p * static_cast<double>(v.size() - 1);
  const std::size_t below = static_cast<std::size_t>(at);
  if (below + 1 >= v.size()) return v.back();
  return v[below] + (at - static_cast<double>(below)) * (v[below + 1] - v[below]);
}

PrivateSessionBus::PrivateSessionBus() {
  // The daemon forks and prints its address and pid, one a line, before this end of the pipe closes.
  FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
  if (!out) throw std::runtime_error("cannot run dbus-daemon");
  char address[1024] = {}, pid[64] = {};
  const bool read = std::fgets(address, sizeof address, out) && std::fgets(pid, sizeof pid, out);
  pclose(out);
  // atoi() gives 0 for text that is no number, and kill() with 0 would signal this process's own
  // group.
  if (!read || std::atoi(pid) <= 0) throw std::runtime_error("dbus-daemon did not start");
  address[std::strcspn(address, "\n")] = '\0';
  pid_ = std::atoi(pid);
  setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
}

PrivateSessionBus::~PrivateSessionBus() {
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // The daemon has forked away from the shell that popen() ran, so it is not a child to wait for.
  if (pid_ > 0) kill(pid_, SIGTERM);
}

}  // namespace startup
