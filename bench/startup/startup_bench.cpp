// Start-up to the first shown window, like for like: the real program against a plain Qt program
// whose window has the same File, View and Help menus and a label, on one private Xvfb without a
// window manager; first with no session bus, then with a private one. Each start gets fresh HOME and
// XDG folders; the time runs from just before fork() to the X server's MapNotify of the program's
// first top-level window. The two programs alternate (after one untimed warm-up start of each), in
// an order that swaps every round. Target: Kestrel no slower than the bare window (ratio at most
// 1.00), or at most 1.10 when the benchmark may use one processor only (taskset -c 0).
//
//   startup_bench [--runs N] [KESTREL [BARE]]      N: starts of each program per phase, 31 unless given
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "startup_timing.h"

namespace {

struct Phase {
  const char* name;
  std::vector<double> kestrel, bare;
};

// Alternates the two programs on the display with the current environment.
void Run(Phase& phase, Display* display, const startup::Command& kestrel, const startup::Command& bare, int runs) {
  for (int round = -1; round < runs; ++round) {
    // A start is a little slower right after a start of the same program: the order swaps each round.
    const bool kestrelFirst = round % 2 == 0;
    for (int i = 0; i < 2; ++i) {
      const bool isKestrel = (i == 0) == kestrelFirst;
      const startup::Command& command = isKestrel ? kestrel : bare;
      const std::optional<double> ms = startup::TimeOneStart(display, command);
      if (!ms) throw std::runtime_error(command.arguments[0] + " showed no window");
      if (round >= 0) (isKestrel ? phase.kestrel : phase.bare).push_back(*ms);  // round -1 warms up
    }
  }
}

int AllowedProcessors() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

}  // namespace

int main(int argc, char** argv) try {
  int runs = 31;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else
      programs.push_back(argv[i]);
  }
  const startup::Command kestrel{{startup::AbsoluteProgram(programs.size() > 0 ? programs[0] : KESTREL_PROGRAM)}, {}};
  const startup::Command bare{{startup::AbsoluteProgram(programs.size() > 1 ? programs[1] : BARE_PROGRAM)}, {}};

  Phase phases[2] = {{"no session bus", {}, {}}, {"private session bus", {}, {}}};
  unsetenv("DBUS_SESSION_BUS_ADDRESS");  // with fresh XDG_RUNTIME_DIR folders, no bus can be found
  {
    const startup::PrivateXvfb xvfb;
    Run(phases[0], xvfb.display(), kestrel, bare, runs);
    const startup::PrivateSessionBus bus;
    Run(phases[1], xvfb.display(), kestrel, bare, runs);
  }

  const int processors = AllowedProcessors();
  const double target = processors == 1 ? 1.10 : 1.00;
  std::printf("start-up to the first mapped window, %d alternating starts of each (Xvfb, no window manager,"
              " %d processor%s):\n",
              runs, processors, processors == 1 ? "" : "s");
  std::printf("  %-20s %-8s %9s %9s %9s\n", "", "", "median", "Q1", "Q3");
  bool met = true;
  for (const Phase& phase : phases) {
    auto line = [](const char* what, const char* who, const std::vector<double>& v) {
      std::printf("  %-20s %-8s %6.2f ms %6.2f ms %6.2f ms\n", what, who, startup::Median(v),
                  startup::Quantile(v, 0.25), startup::Quantile(v, 0.75));
    };
    line(phase.name, "bare", phase.bare);
    line("", "kestrel", phase.kestrel);
    const double ratio = startup::Median(phase.kestrel) / startup::Median(phase.bare);
    met = met && ratio <= target;
    std::printf("  %-20s ratio kestrel/bare: %.2f (target <= %.2f: %s)\n", "", ratio, target,
                ratio <= target ? "met" : "not met");
  }
  return met ? 0 : 3;
} catch (const std::exception& e) {
  std::fprintf(stderr, "startup_bench: %s\n", e.what());
  return 1;
}
