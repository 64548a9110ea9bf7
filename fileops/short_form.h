#pragma once
// The short form of a path, as the file operations use it: the short-path service's form, upper-cased
// where file names ignore case, or the empty text when the path has none. No message is shown.
#include <string>

namespace kestrel {

class ErrorFrame;

// Each of its steps (the service's call, the test of its result, the upper-casing) is a step of frame.
std::string ShortForm(ErrorFrame& frame, const std::string& path);

}  // namespace kestrel
