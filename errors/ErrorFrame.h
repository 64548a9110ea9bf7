#pragma once
// The error frame every handler runs its steps under: a failing step is reported through
// HandleError; Retry runs the step again, any other answer goes on with the next step.
#include <new>
#include <string>
#include <utility>

#include "errors/OnError.h"
#include "platform/run_time_error.h"

namespace kestrel {

class ErrorFrame {
 public:
  explicit ErrorFrame(std::string contextName) : context_(std::move(contextName)) {}

  const std::string& Context() const { return context_; }

  // Runs one step until it succeeds or the user stops retrying it. True when the step completed,
  // false when it failed and the user went on without it.
  template <class F>
  bool step(F&& f) {
    for (;;) {
      try {
        f();
        return true;
      } catch (const platform::RunTimeError& e) {
        if (!Retry(e.Number(), e.Description())) return false;
      } catch (const std::bad_alloc&) {
        if (!Retry(platform::err::OutOfMemory, platform::StandardDescription(platform::err::OutOfMemory))) return false;
      }
    }
  }

  // A step that tests a condition. A failed test the user does not retry takes the then-branch.
  template <class F>
  bool test(F&& f) {
    bool result = true;
    step([&] { result = static_cast<bool>(f()); });
    return result;
  }

 private:
  bool Retry(int32_t number, const std::string& description) {
    Err().Number = number;
    Err().Description = description;
    return HandleError(context_) == 4;
  }

  std::string context_;
};

}  // namespace kestrel
