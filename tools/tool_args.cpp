/*
 * Sorts the command words into option flags and names in one pass, then judges the whole. The
 * first unknown option is remembered as the error while the pass goes on, so a later --help still
 * takes effect.
 */
#include "tools/tool_args.h"

namespace kestrel::tools {

ToolArgs ParseToolArgs(const std::vector<std::string>& args) {
  ToolArgs out;
  std::vector<std::string> names;
  bool optionsEnded = false;
  for (const std::string& a : args) {
    // A lone "-" is a name, as is every word after "--".
    if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      if (a == "--") {
        optionsEnded = true;
      } else if (a == "--help" || a == "-h") {
        out.help = true;
      } else if (a == "--version") {
        out.version = true;
      } else if (a == "-r") {
        out.restore = true;
      } else if (out.error.empty()) {
        out.error = "unknown option " + a;
      }
      continue;
    }
    names.push_back(a);
  }
  if (out.help || out.version) {
    // Help and version win over any mistake, so "-x --help" shows the help.
    out.error.clear();
    return out;
  }
  if (out.error.empty() && names.size() != 2)
    out.error = names.size() < 2 ? "SOURCE and DESTINATION are needed" : "too many names: only SOURCE and DESTINATION are taken";
  if (names.size() >= 1) out.source = names[0];
  if (names.size() >= 2) out.destination = names[1];
  return out;
}

}  // namespace kestrel::tools
