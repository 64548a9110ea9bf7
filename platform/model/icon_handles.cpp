/*
 * Gives each icon name a number that holds for the rest of the process, and finds the name again
 * from it. Both maps gain an entry together and none is removed.
 */
#include <map>

#include "platform/shell_tray.h"

namespace kestrel::platform {
namespace {
struct IconTable {
  std::map<std::string, uint32_t> handleOf;
  std::map<uint32_t, std::string> nameOf;
};
IconTable& Icons() {
  static IconTable* table = new IconTable;
  return *table;
}
}  // namespace

uint32_t IconHandle(const std::string& name) {
  if (name.empty()) return 0;
  IconTable& t = Icons();
  auto it = t.handleOf.find(name);
  if (it != t.handleOf.end()) return it->second;
  // Numbers depend on the count so far: the first name gets 0x2001, the second 0x2003. Removing
  // entries would make numbers repeat.
  const uint32_t h = 0x2001 + 2 * static_cast<uint32_t>(t.handleOf.size());
  t.handleOf[name] = h;
  t.nameOf[h] = name;
  return h;
}

std::string IconName(uint32_t handle) {
  IconTable& t = Icons();
  auto it = t.nameOf.find(handle);
  return it == t.nameOf.end() ? std::string() : it->second;
}

}  // namespace kestrel::platform
