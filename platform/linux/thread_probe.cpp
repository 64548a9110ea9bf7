/*
 * Starts one empty thread as a test and supplies the refusal text.
 */
#include "platform/linux/thread_probe.h"

#include <system_error>
#include <thread>

namespace kestrel::platform {

bool ThreadsAllowed() {
  try {
    // Joined at once: destroying a joinable std::thread calls std::terminate.
    std::thread([] {}).join();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

std::string ThreadsRefusedMessage() {
  return "Kestrel cannot start: the system refuses it a new thread (the user's limit of processes is reached).";
}

}  // namespace kestrel::platform
