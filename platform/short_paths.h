#pragma once
// Short paths: a path in the form that stays one word on a script line.
#include <string>

namespace kestrel::platform {

class ShortPaths {
 public:
  virtual ~ShortPaths() = default;
  // The short form of path, or the empty text when it has none. Never cut short.
  virtual std::string ShortPathName(const std::string& path) = 0;
};

}  // namespace kestrel::platform
