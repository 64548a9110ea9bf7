// Start-up to the first shown window: the real program against a bare Qt program showing one empty
// window, on one private Xvfb without a window manager. Each start gets fresh HOME and XDG folders;
// the time runs from just before fork() to the X server's MapNotify of the program's first top-level
// window. The programs alternate, after one untimed warm-up start of each; medians are printed with
// their ratio. For reference, the bare program is also timed with a menu bar and a label (--text),
// which is what first needs the fonts loaded before the window can be shown.
//
//   startup_bench [repetitions] [kestrel] [bare]
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

pid_t xvfbPid = -1;  // stopped on the way out, whatever the way

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "startup_bench: %s\n", why.c_str());
  if (xvfbPid > 0) {
    kill(xvfbPid, SIGTERM);
    waitpid(xvfbPid, nullptr, 0);
  }
  std::exit(1);
}

// The program's absolute path: each start runs in a folder of its own.
std::string Absolute(const std::string& program) {
  std::error_code error;
  const fs::path path = fs::canonical(program, error);
  if (error) Die("no program " + program);
  return path.string();
}

// Xvfb on a display it chooses (-displayfd); returns its pid and sets DISPLAY.
pid_t StartXvfb() {
  int fds[2];
  if (pipe(fds) != 0) Die("pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c;
  while (poll(&p, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) Die("Xvfb did not start");
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return pid;
}

// One start of program in a fresh private home; returns the milliseconds to its first mapped
// top-level window, or nothing when none came within 30 s.
std::optional<double> TimeOneStart(Display* display, const std::string& program, const char* argument) {
  char tmpl[] = "/tmp/kestrel-startup-XXXXXX";
  if (!mkdtemp(tmpl)) Die("mkdtemp");
  const fs::path root = tmpl;
  for (const char* sub : {"home", "config", "state", "data", "cache", "work"}) fs::create_directory(root / sub);
  fs::create_directory(root / "run");
  fs::permissions(root / "run", fs::perms::owner_all);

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
    if (chdir((root / "work").c_str()) != 0) _exit(127);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::optional<double> ms;
  const int xfd = ConnectionNumber(display);
  while (!ms) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (waited > 30000) break;
    if (!XPending(display)) {
      pollfd p{xfd, POLLIN, 0};
      poll(&p, 1, 100);
      continue;
    }
    XEvent e;
    XNextEvent(display, &e);
    if (e.type == MapNotify && !e.xmap.override_redirect)
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  kill(pid, SIGTERM);
  int status;
  waitpid(pid, &status, 0);
  fs::remove_all(root);
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const std::string kestrel = Absolute(argc > 2 ? argv[2] : KESTREL_PROGRAM);
  const std::string bare = Absolute(argc > 3 ? argv[3] : BARE_PROGRAM);

  const pid_t xvfb = xvfbPid = StartXvfb();
  Display* display = XOpenDisplay(nullptr);
  if (!display) Die("cannot open the display");
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  std::vector<double> times[3];
  const std::string programs[3] = {bare, kestrel, bare};
  const char* arguments[3] = {nullptr, nullptr, "--text"};
  for (int round = -1; round < repetitions; ++round) {
    for (int i = 0; i < 3; ++i) {
      std::optional<double> ms = TimeOneStart(display, programs[i], arguments[i]);
      if (!ms) Die(programs[i] + " showed no window");
      if (round >= 0) times[i].push_back(*ms);  // round -1 warms the caches up
    }
  }
  XCloseDisplay(display);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);

  auto line = [](const char* what, const std::vector<double>& v) {
    std::printf("  %-28s %8.2f ms  (min %.2f, max %.2f)\n", what, Median(v), *std::min_element(v.begin(), v.end()),
                *std::max_element(v.begin(), v.end()));
  };
  std::printf("start-up to the first mapped window, median of %d (Xvfb, no window manager):\n", repetitions);
  line("bare Qt window (empty):", times[0]);
  line("kestrel:", times[1]);
  line("bare window with text:", times[2]);
  const double ratio = Median(times[1]) / Median(times[0]);
  std::printf("  ratio kestrel/bare: %.2f  (target <= 1.50: %s)\n", ratio, ratio <= 1.5 ? "met" : "not met");
  std::printf("  for reference, kestrel/bare with text: %.2f\n", Median(times[1]) / Median(times[2]));
  return 0;
}
