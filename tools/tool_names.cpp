/*
 * Works on names as plain strings and touches no file. CompressedName drops a whole code point
 * while StorableLastChar looks at one byte, so a name ending in é still gets its "_" form but
 * yields no byte to store. RestoreName reverses the step with that byte, under the same
 * UsableLastChar test.
 */
#include "tools/tool_names.h"

namespace kestrel::tools {

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string CompressedName(const std::string& name) {
  size_t start = name.size();
  // Step back over UTF-8 continuation bytes to the start of the last code point.
  while (start > 0) {
    --start;
    // For é (C3 A9) the loop passes A9 and stops at C3, so both bytes go; an empty name gives "_".
    if ((static_cast<uint8_t>(name[start]) & 0xC0) != 0x80) break;
  }
  return name.substr(0, start) + "_";
}

bool UsableLastChar(uint8_t c) { return c >= 0x20 && c < 0x7F && c != '/'; }

std::optional<uint8_t> StorableLastChar(const std::string& name) {
  if (name.empty()) return std::nullopt;
  uint8_t c = static_cast<uint8_t>(name.back());
  if (!UsableLastChar(c)) return std::nullopt;
  return c;
}

RestoredName RestoreName(const std::string& name, uint8_t c) {
  RestoredName r;
  if (c == 0) {
    r.problem = RestoredName::NotStored;
  } else if (name.empty() || name.back() != '_') {
    r.problem = RestoredName::NoUnderscore;
  } else {
    r.name = name.substr(0, name.size() - 1) + static_cast<char>(c);
    // The dot is a usable character, yet "_" would become "." and "._" would become "..", which
    // name folders.
    if (!UsableLastChar(c) || r.name == "." || r.name == "..") {
      r.problem = RestoredName::UnusableChar;
      r.name.clear();
    }
  }
  return r;
}

}  // namespace kestrel::tools
