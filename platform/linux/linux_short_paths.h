#pragma once
// Short paths on Linux, which has no 8.3 names: the path with each space, tab, double quote and
// backslash preceded by a backslash, so that a script line reads it back as one word. Case is kept.
// A path holding a control character has no short form.
#include <string>

#include "platform/short_paths.h"

namespace kestrel::platform {

// The escaped form of path; the empty text when path holds a control character (below 32, or 127).
std::string EscapedShortForm(const std::string& path);

class LinuxShortPaths : public ShortPaths {
 public:
  std::string ShortPathName(const std::string& path) override { return EscapedShortForm(path); }
};

}  // namespace kestrel::platform
