#pragma once
// What SIGINT, SIGTERM and SIGHUP do while output files are made. Where the process leaves such a
// signal at its default action (ending the process), a handler of ours takes its place the first
// time one of these is used: it removes the named temporary files remembered here, then ends the
// process by the same signal, as it would have ended anyway. While an InterruptHold lives (a
// commit that links or copies a result into place), the signal waits until the hold ends, so a
// destination is either as it was or whole, never half written. A signal the process ignores or
// handles itself is left alone. Async-signal-safe where it runs inside the handler.
#include <string>

namespace kestrel::platform {

// Remembers a named temporary file to remove on interruption. Returns its slot for ForgetTemp, or
// -1 when all slots are taken (the file is then not removed on interruption).
int RememberTemp(const std::string& path);
// Forgets a slot from RememberTemp; -1 is ignored. Remove the file first, then forget it.
void ForgetTemp(int slot);

// Holds the three signals back for its lifetime, on every thread. One that came meanwhile ends
// the process when the last hold ends.
class InterruptHold {
 public:
  InterruptHold();
  ~InterruptHold();
  InterruptHold(const InterruptHold&) = delete;
  InterruptHold& operator=(const InterruptHold&) = delete;
};

}  // namespace kestrel::platform
