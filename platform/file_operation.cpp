/*
 * Converts between path vectors and NUL-separated list text; an empty path reads back as the end
 * of the list.
 */
#include "platform/file_operation.h"

namespace kestrel::platform {

std::string PathListText(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& p : paths) {
    list += p;
    list += '\0';
  }
  list += '\0';
  return list;
}

std::vector<std::string> PathsOfListText(const std::string& list) {
  std::vector<std::string> paths;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\0', start);
    // Text without a final NUL still yields its last path: "a\0b" gives "a" and "b".
    if (end == std::string::npos) end = list.size();
    if (end == start) break;
    paths.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

}  // namespace kestrel::platform
