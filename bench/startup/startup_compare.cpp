// Start-up to the first shown window of any number of variants (builds, arguments or environment
// settings), timed as bench_startup times its programs: one private Xvfb without a window manager,
// fresh HOME, XDG and current folders for each start, from just before fork() to the MapNotify of the
// first top-level window. The variants alternate, one start of each per round, after one untimed
// warm-up round, so that a drift of the machine's speed during the run reaches all of them alike.
// Prints each variant's median and quartiles and the ratio of its median to the first variant's.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "startup_timing.h"

namespace {

constexpr const char* kUsage =
    "usage: bench_startup_compare [--runs N] VARIANT...\n"
    "  VARIANT is LABEL=[NAME=value ...] PROGRAM [ARGUMENT ...], split on spaces; the NAME=value\n"
    "  words are environment settings for that variant's starts only. N defaults to 21.\n"
    "  example: bench_startup_compare --runs 41 bare=bin/bench_startup_bare \"early=X_A=1 /tmp/k2\"\n";

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Variant {
  std::string label;
  std::string text;  // as given after the label
  startup::Command command;
  std::vector<double> times;
};

// NAME=value with NAME a valid environment variable name.
bool IsSetting(const std::string& word) {
  const std::size_t equals = word.find('=');
  if (equals == 0 || equals == std::string::npos) return false;
  if (std::isdigit(static_cast<unsigned char>(word[0]))) return false;
  return std::all_of(word.begin(), word.begin() + equals, [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

Variant ParseVariant(const std::string& given) {
  Variant variant;
  const std::size_t equals = given.find('=');
  if (equals == 0 || equals == std::string::npos) throw UsageError("a variant needs a label: " + given);
  variant.label = given.substr(0, equals);
  variant.text = given.substr(equals + 1);
  std::istringstream words(variant.text);
  std::string word;
  while (words >> word) {
    if (variant.command.arguments.empty() && IsSetting(word)) {
      const std::size_t split = word.find('=');
      variant.command.environment.emplace_back(word.substr(0, split), word.substr(split + 1));
    } else {
      variant.command.arguments.push_back(word);
    }
  }
  if (variant.command.arguments.empty()) throw UsageError("variant " + variant.label + " has no program");
  variant.command.arguments[0] = startup::AbsoluteProgram(variant.command.arguments[0]);
  return variant;
}

int ParseRuns(const char* text) {
  char* end = nullptr;
  const long runs = text ? std::strtol(text, &end, 10) : 0;
  if (!text || *end || runs < 1 || runs > 100000) throw UsageError("--runs needs a whole number from 1 up");
  return static_cast<int>(runs);
}

}  // namespace

int main(int argc, char** argv) try {
  int runs = 21;
  std::vector<Variant> variants;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argument == "--runs")
      runs = ParseRuns(i + 1 < argc ? argv[++i] : nullptr);
    else
      variants.push_back(ParseVariant(argument));
  }
  if (variants.empty()) throw UsageError("no variant given");

  {
    const startup::PrivateXvfb xvfb;
    std::vector<Variant*> order;
    for (Variant& variant : variants) order.push_back(&variant);
    std::mt19937 random(1);
    for (int round = -1; round < runs; ++round) {
      for (Variant* variant : order) {
        const std::optional<double> ms = startup::TimeOneStart(xvfb.display(), variant->command);
        if (!ms) throw std::runtime_error(variant->label + " (" + variant->text + ") showed no window within 30 s");
        if (round >= 0) variant->times.push_back(*ms);  // round -1 warms the caches up
      }
      // A start is a little slower after a start of a similar program (2 % for Kestrel after Kestrel
      // against after the bare window): each round in a new order, so that no variant always follows
      // the same one.
      std::shuffle(order.begin(), order.end(), random);
    }
  }

  int width = 7;  // "variant"
  for (const Variant& variant : variants) width = std::max(width, static_cast<int>(variant.label.size()));
  const double first = startup::Median(variants[0].times);
  std::printf("start-up to the first mapped window, %d alternating runs each (Xvfb, no window manager):\n", runs);
  std::printf("  %-*s  %9s  %9s  %9s  %s\n", width, "variant", "median", "Q1", "Q3",
              ("ratio to " + variants[0].label).c_str());
  for (const Variant& variant : variants) {
    const double median = startup::Median(variant.times);
    std::printf("  %-*s  %6.2f ms  %6.2f ms  %6.2f ms  %.2f\n", width, variant.label.c_str(), median,
                startup::Quantile(variant.times, 0.25), startup::Quantile(variant.times, 0.75), median / first);
  }
  for (const Variant& variant : variants) std::printf("  %s: %s\n", variant.label.c_str(), variant.text.c_str());
  return 0;
} catch (const UsageError& e) {
  std::fprintf(stderr, "bench_startup_compare: %s\n%s", e.what(), kUsage);
  return 2;
} catch (const std::exception& e) {
  std::fprintf(stderr, "bench_startup_compare: %s\n", e.what());
  return 1;
}
