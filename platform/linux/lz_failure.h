#pragma once
// The details of the calling thread's last failed LZ call, for tools that explain failures.
#include "platform/linux/lz_expand.h"

namespace kestrel::platform {

// Set by every LZOpenFileA and LZCopy call: code 0 after a success.
const LZFailure& LZLastFailure();

}  // namespace kestrel::platform
