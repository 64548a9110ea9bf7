/*
 * Turns a tool's words into a ToolArgs. ParseWords does the shared sorting, setting the option
 * flags and collecting the names; the two public parsers then check how many names came and assign
 * them to source, sources and destination. Problems are returned as text in error, and unless help
 * or version was asked for, the names found are filled in beside it.
 */
#include "tools/tool_args.h"

namespace kestrel::tools {

namespace {

// Sorts the words into options and names; "--" ends the options. --list counts only for expand.
ToolArgs ParseWords(const std::vector<std::string>& args, bool expand, std::vector<std::string>& names) {
  ToolArgs out;
  bool optionsEnded = false;
  for (const std::string& a : args) {
    // A lone "-" is a name, as is whatever follows "--".
    if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      if (a == "--") {
        optionsEnded = true;
      } else if (a == "--help" || a == "-h") {
        out.help = true;
      } else if (a == "--version") {
        out.version = true;
      } else if (a == "-r") {
        out.restore = true;
      } else if (expand && a == "--list") {
        out.list = true;
      } else if (out.error.empty()) {
        // The first unknown option is the one reported.
        out.error = "unknown option " + a;
      }
      continue;
    }
    names.push_back(a);
  }
  // Help or version wins over a wrong option: "-x --help" shows the help.
  if (out.help || out.version) out.error.clear();
  return out;
}

}  // namespace

ToolArgs ParseToolArgs(const std::vector<std::string>& args) {
  std::vector<std::string> names;
  ToolArgs out = ParseWords(args, false, names);
  if (out.help || out.version) return out;
  if (out.error.empty() && names.size() != 2)
    out.error = names.size() < 2 ? "SOURCE and DESTINATION are needed" : "too many names: only SOURCE and DESTINATION are taken";
  if (names.size() >= 1) out.source = names[0];
  if (names.size() >= 2) out.destination = names[1];
  return out;
}

ToolArgs ParseExpandArgs(const std::vector<std::string>& args) {
  std::vector<std::string> names;
  ToolArgs out = ParseWords(args, true, names);
  if (out.help || out.version) return out;
  if (out.list) {
    if (out.error.empty() && names.empty()) out.error = "--list needs a SOURCE";
    out.sources = names;
  } else {
    if (out.error.empty() && names.size() < 2) out.error = "SOURCE and DESTINATION are needed";
    if (names.size() >= 2) {
      // "a b dir" gives the sources a and b and the destination dir.
      out.destination = names.back();
      out.sources.assign(names.begin(), names.end() - 1);
    } else {
      out.sources = names;
    }
  }
  if (!out.sources.empty()) out.source = out.sources.front();
  return out;
}

}  // namespace kestrel::tools
