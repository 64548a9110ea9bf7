#pragma once
// Links opened through the desktop (QDesktopServices): the user's browser or mail program.
#include "platform/links.h"

namespace kestrel::platform {

class QtLinks : public Links {
 public:
  void OpenLink(const std::string& address) override;
};

}  // namespace kestrel::platform
