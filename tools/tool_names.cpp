#include "tools/tool_names.h"

namespace kestrel::tools {

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ToolName(const char* argv0, const std::string& fallback) {
  std::string name = argv0 ? BaseName(argv0) : std::string();
  return name.empty() ? fallback : name;
}

std::string ExpandToolFor(const std::string& tool) {
  std::string name = tool;
  const std::string exe = ".exe";
  if (name.size() > exe.size() && name.compare(name.size() - exe.size(), exe.size(), exe) == 0)
    name.resize(name.size() - exe.size());
  size_t at = name.find("compress");
  return at == std::string::npos ? "expand" : name.replace(at, 8, "expand");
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
