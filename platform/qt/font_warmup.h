#pragma once
// Loads the font configuration on a thread of its own while the window system connection and the
// program's start-up run, so that the first window's text does not wait for it.

#include <thread>

namespace kestrel::platform {

class FontWarmup {
 public:
  FontWarmup();  // starts the load; the destructor waits for it

 private:
  std::jthread worker_;
};

}  // namespace kestrel::platform
