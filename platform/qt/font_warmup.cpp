#include "platform/qt/font_warmup.h"

#include <fontconfig/fontconfig.h>

namespace kestrel::platform {

// Fontconfig builds its configuration once per process and shares it between threads; whoever asks
// later gets the one already built.
FontWarmup::FontWarmup() : worker_([] { FcInit(); }) {}

}  // namespace kestrel::platform
