#pragma once
// Writing a whole text to a file descriptor.
#include <string>

namespace kestrel::platform {

// Writes all of text, going on after short writes and interruptions; 0 or the errno of the failure.
int WriteAll(int fd, const std::string& text);

}  // namespace kestrel::platform
