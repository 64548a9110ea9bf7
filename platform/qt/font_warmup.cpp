#include "platform/qt/font_warmup.h"

#include "platform/qt/font_configuration.h"

namespace kestrel::platform {

FontWarmup::FontWarmup() : worker_(LoadFontConfiguration) {}

void FontWarmup::Wait() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace kestrel::platform
