// Start-up to the first shown window: the real program against a bare Qt program showing one empty
// window, on one private Xvfb without a window manager. Each start gets fresh HOME and XDG folders;
// the time runs from just before fork() to the X server's MapNotify of the program's first top-level
// window. The programs alternate, after one untimed warm-up start of each; medians are printed with
// their ratio. For reference, the bare program is also timed with a menu bar and a label (--text),
// which is what first needs the fonts loaded before the window can be shown.
//
//   startup_bench [repetitions] [kestrel] [bare]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "startup_timing.h"

using startup::Median;

int main(int argc, char** argv) try {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const std::string kestrel = startup::AbsoluteProgram(argc > 2 ? argv[2] : KESTREL_PROGRAM);
  const std::string bare = startup::AbsoluteProgram(argc > 3 ? argv[3] : BARE_PROGRAM);

  std::vector<double> times[3];
  const startup::Command commands[3] = {{{bare}, {}}, {{kestrel}, {}}, {{bare, "--text"}, {}}};
  {
    const startup::PrivateXvfb xvfb;
    for (int round = -1; round < repetitions; ++round) {
      for (int i = 0; i < 3; ++i) {
        std::optional<double> ms = startup::TimeOneStart(xvfb.display(), commands[i]);
        if (!ms) throw std::runtime_error(commands[i].arguments[0] + " showed no window");
        if (round >= 0) times[i].push_back(*ms);  // round -1 warms the caches up
      }
    }
  }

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
} catch (const std::exception& e) {
  std::fprintf(stderr, "startup_bench: %s\n", e.what());
  return 1;
}
