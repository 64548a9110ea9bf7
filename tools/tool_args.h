#pragma once
// The command lines of the tools: [-r] SOURCE DESTINATION (expand also takes several SOURCEs and
// --list), or --help, or --version.
#include <string>
#include <vector>

namespace kestrel::tools {

struct ToolArgs {
  bool help = false;     // --help or -h: show the help and do nothing else
  bool version = false;  // --version: show the version and do nothing else
  bool restore = false;  // -r
  bool list = false;     // --list (expand only)
  std::string source, destination;
  std::vector<std::string> sources;  // expand: every SOURCE (source is the first)
  std::string error;  // why the command line is wrong; empty when it is right
};

// args: the words after the program's name. "--" ends the options, so names may begin with "-".
ToolArgs ParseToolArgs(const std::vector<std::string>& args);
// expand's command line: [-r] SOURCE... DESTINATION, or --list SOURCE..., or --help, or --version.
ToolArgs ParseExpandArgs(const std::vector<std::string>& args);

}  // namespace kestrel::tools
