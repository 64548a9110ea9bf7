#pragma once
// Loads the font configuration on a thread of its own while the window system connection and the
// program's start-up run, so that the first window's text does not wait for it.

namespace kestrel::platform {

class FontWarmup {
 public:
  FontWarmup();   // starts the load
  ~FontWarmup();  // waits for it
  FontWarmup(const FontWarmup&) = delete;
  FontWarmup& operator=(const FontWarmup&) = delete;

 private:
  struct Thread;
  Thread* thread_;
};

}  // namespace kestrel::platform
