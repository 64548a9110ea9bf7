#pragma once
// The few procedures that do not use the error frame ignore their failures instead: each of their
// steps runs through SkipFailure, and a step that fails is skipped without a word (no log line, no
// box) so that the next step runs. Any exception counts as a failure, since these procedures also run
// where nothing may escape (the window procedure, a layout pass, reading a stored setting).
#include <utility>

namespace kestrel {

// Runs one step; true when it completed, false when it failed and was skipped.
template <class F>
bool SkipFailure(F&& step) {
  try {
    std::forward<F>(step)();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace kestrel
