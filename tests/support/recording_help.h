#pragma once
// A help viewer that records what it is asked to show, and that can fail like a viewer that cannot
// be started.
#include <optional>
#include <string>
#include <vector>

#include "platform/help.h"
#include "platform/run_time_error.h"

namespace kestrel::test {

class RecordingHelp : public platform::Help {
 public:
  // "contents:<file>", "partialkey:<file>:<keyword>", "popup:<file>:<topic>"
  std::vector<std::string> calls;
  // Thrown by every call (after it is recorded) while set.
  std::optional<platform::RunTimeError> failure;

  void Contents(const std::string& helpFile) override { Record("contents:" + helpFile); }
  void PartialKey(const std::string& helpFile, const std::string& keyword) override {
    Record("partialkey:" + helpFile + ":" + keyword);
  }
  void ContextPopup(const std::string& helpFile, int topic) override {
    Record("popup:" + helpFile + ":" + std::to_string(topic));
  }

 private:
  void Record(std::string call) {
    calls.push_back(std::move(call));
    if (failure) throw *failure;
  }
};

}  // namespace kestrel::test
