#include "platform/qt/font_warmup.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace kestrel::platform {

struct FontWarmup::Thread {
  std::thread worker;
};

// Fontconfig builds its configuration once per process and shares it between threads; whoever asks
// later gets the one already built.
FontWarmup::FontWarmup() : thread_(new Thread{std::thread([] { FcInit(); })}) {}

FontWarmup::~FontWarmup() {
  if (thread_->worker.joinable()) thread_->worker.join();
  delete thread_;
}

}  // namespace kestrel::platform
