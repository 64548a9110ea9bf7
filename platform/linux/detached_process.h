#pragma once
// Starting a program that lives on by itself: in a session of its own, with no terminal, its
// standard streams on /dev/null, in a given working folder. The caller does not wait for it and
// leaves no zombie behind: the program is started by a short-lived intermediate process, so it
// becomes a child of init (or of the nearest subreaper) at once.
#include <string>
#include <vector>

namespace kestrel::platform {

// Starts program (a path; never looked up along PATH, never through a shell) with args as its
// arguments after argv[0] and the current environment. Returns 0 once the program is running, or
// the errno value of what failed (the working folder, or the program that cannot be run).
// waitForReady: the program gets descriptor kReadyFd (named by $KESTREL_READY_FD) and the call
// returns only once the program has closed it, or has ended, or after kReadyWaitMs.
inline constexpr int kReadyFd = 3;
inline constexpr int kReadyWaitMs = 10000;
int StartDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workingFolder,
                  bool waitForReady = false);

// What a program started with waitForReady calls once it has read its input: closes the descriptor
// $KESTREL_READY_FD names and removes the variable, so that its own children get neither.
void SignalReady();

}  // namespace kestrel::platform
