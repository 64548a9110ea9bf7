/*
 * Starts LoadFontConfiguration on a helper thread at construction; Wait joins it once, and later
 * calls return at once.
 */
#include "platform/qt/font_warmup.h"

#include "platform/linux/helper_thread.h"
#include "platform/qt/font_configuration.h"

namespace kestrel::platform {

FontWarmup::FontWarmup() : worker_(StartHelperThread(LoadFontConfiguration)) {}

void FontWarmup::Wait() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace kestrel::platform
