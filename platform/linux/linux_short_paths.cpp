#include "platform/linux/linux_short_paths.h"

namespace kestrel::platform {

std::string EscapedShortForm(const std::string& path) {
  std::string out;
  out.reserve(path.size() + 8);
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    // Tab is tested before the control range, so it is escaped and not refused.
    if (c == '\t' || c == ' ' || c == '"' || c == '\\') {
      out += '\\';
    } else if (c < 32 || c == 127) {
      return {};
    }
    out += ch;
  }
  return out;
}

}  // namespace kestrel::platform
