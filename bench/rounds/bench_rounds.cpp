// Times whole commands against each other, round by round: each round runs every command once, in
// an order that turns by one each round, so that a change in the machine's load falls on all of them
// alike. The orders are those of a Williams square (for an odd number of commands, each order and
// then its reverse), so that over the rounds of one square every command comes equally often right
// after every other: a plain turning order would always start a command right after the same one,
// and a slow peer's after-effects would fall on one command only. Commands are started with
// posix_spawn (no shell, no copy of a large parent) and timed from the spawn to their end; their
// largest resident size comes from wait4.
//
//   bench_rounds ROUNDS [WARMUP] < COMMANDS
//
// COMMANDS has one command a line, fields separated by tabs:
//   NAME  ROUNDS  REMOVE  STDOUT  CPUS  PROGRAM  ARGUMENTS...
// ROUNDS: how many of the rounds the command takes part in (0: all), for slow peers; REMOVE: a
// file deleted before each run, untimed (empty: none); STDOUT: the file its output goes to, made
// afresh (empty: /dev/null); CPUS: the processors it may use, as "0" or "0,3" (empty: as we do).
// Every command that takes part in all rounds first runs WARMUP times (default 1) untimed. Prints one line a timed run:
//   NAME ROUND SECONDS MAXRSS_KB
// and fails when a command does.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  std::string name;
  int rounds = 0;
  std::string remove, output, cpus;
  std::vector<std::string> argv;
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) out.push_back(field);
  if (!line.empty() && line.back() == '\t') out.emplace_back();
  return out;
}

bool CpuSet(const std::string& list, cpu_set_t& set) {
  CPU_ZERO(&set);
  std::istringstream in(list);
  std::string cpu;
  while (std::getline(in, cpu, ',')) {
    char* end = nullptr;
    const long n = std::strtol(cpu.c_str(), &end, 10);
    if (end == cpu.c_str() || *end || n < 0 || n >= CPU_SETSIZE) return false;
    CPU_SET(static_cast<int>(n), &set);
  }
  return true;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_rounds: %s\n", what.c_str());
  std::exit(1);
}

// The order of n commands in round r: a Williams square's row 0 is 0, 1, n-1, 2, n-2, ..., row r
// adds r to each (mod n); for odd n, rows n to 2n-1 are rows 0 to n-1 reversed.
std::vector<size_t> RoundOrder(size_t n, size_t r) {
  if (n == 0) return {};
  std::vector<size_t> first{0};
  for (size_t lo = 1, hi = n - 1; first.size() < n;) {
    first.push_back(lo++);
    if (first.size() < n) first.push_back(hi--);
  }
  const size_t period = n % 2 ? 2 * n : n;
  r %= period;
  std::vector<size_t> order;
  for (size_t f : first) order.push_back((f + r % n) % n);
  if (r >= n) std::reverse(order.begin(), order.end());
  return order;
}

// Runs the command once; returns its wall time in seconds and sets its largest resident size.
double RunOnce(const Command& c, long& maxRssKb) {
  if (!c.remove.empty()) unlink(c.remove.c_str());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const char* out = c.output.empty() ? "/dev/null" : c.output.c_str();
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The child inherits our processors: narrowed around the spawn when the command asks.
  cpu_set_t mine, theirs;
  const bool narrow = !c.cpus.empty();
  if (narrow) {
    if (sched_getaffinity(0, sizeof mine, &mine) != 0 || !CpuSet(c.cpus, theirs)) Fail("bad processors: " + c.cpus);
    if (sched_setaffinity(0, sizeof theirs, &theirs) != 0) Fail("cannot run on processors " + c.cpus);
  }
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  if (narrow) sched_setaffinity(0, sizeof mine, &mine);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) Fail(c.name + ": cannot start " + c.argv[0] + ": " + std::strerror(spawned));
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) Fail("wait4");
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(c.name + " failed");
  maxRssKb = usage.ru_maxrss;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_rounds ROUNDS [WARMUP] < COMMANDS\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  const int warmup = argc > 2 ? std::atoi(argv[2]) : 1;
  std::vector<Command> commands;
  for (std::string line; std::getline(std::cin, line);) {
    if (line.empty()) continue;
    const std::vector<std::string> f = Fields(line);
    if (f.size() < 6) Fail("a line with fewer than 6 fields: " + line);
    Command c{f[0], std::atoi(f[1].c_str()), f[2], f[3], f[4], {f.begin() + 5, f.end()}};
    if (c.rounds <= 0 || c.rounds > rounds) c.rounds = rounds;
    commands.push_back(std::move(c));
  }
  long rss = 0;
  for (const Command& c : commands)
    for (int i = 0; c.rounds == rounds && i < warmup; ++i) RunOnce(c, rss);
  for (int r = 0; r < rounds; ++r) {
    std::vector<const Command*> now;
    for (const Command& c : commands)
      if (c.rounds > r) now.push_back(&c);
    for (size_t k : RoundOrder(now.size(), static_cast<size_t>(r))) {
      const Command& c = *now[k];
      const double s = RunOnce(c, rss);
      std::printf("%s %d %.6f %ld\n", c.name.c_str(), r, s, rss);
      std::fflush(stdout);
    }
  }
  return 0;
}
