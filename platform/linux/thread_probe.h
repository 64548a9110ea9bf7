#pragma once
// Whether this process may start a thread at all. The window toolkit draws large areas on threads of
// its own and waits for them; when the system refuses every new thread (the user's process limit is
// reached) that wait never ends, so the program says so and ends before its window would hang.
#include <string>

namespace kestrel::platform {

// Starts and joins one thread; false when the system refuses it.
bool ThreadsAllowed();

// The line the program prints, on standard error, when threads are refused.
std::string ThreadsRefusedMessage();

}  // namespace kestrel::platform
