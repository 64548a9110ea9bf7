#pragma once
// Loads the font configuration on a thread of its own while the window system connection and the
// program's start-up run, so that the first window's text does not wait for it.

#include <thread>

namespace kestrel::platform {

class FontWarmup {
 public:
  FontWarmup();  // starts the load; make it before anything else uses fonts

  // Returns once the configuration is loaded and current, so that nothing loads a second one.
  // Call it before the first use of fonts (the destructor waits too).
  void Wait();

 private:
  std::jthread worker_;
};

}  // namespace kestrel::platform
