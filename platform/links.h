#pragma once
// Opening a web or mail link with the desktop's own program for it. Whether that worked is not
// reported: the desktop shows its own message when no program takes the link.
#include <string>

namespace kestrel::platform {

class Links {
 public:
  virtual ~Links() = default;
  virtual void OpenLink(const std::string& address) = 0;
};

}  // namespace kestrel::platform
