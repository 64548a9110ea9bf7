#pragma once
// The command line both tools take: [-r] SOURCE DESTINATION, or --help, or --version.
#include <string>
#include <vector>

namespace kestrel::tools {

struct ToolArgs {
  bool help = false;     // --help or -h: show the help and do nothing else
  bool version = false;  // --version: show the version and do nothing else
  bool restore = false;  // -r
  std::string source, destination;
  std::string error;  // why the command line is wrong; empty when it is right
};

// args: the words after the program's name. "--" ends the options, so names may begin with "-".
ToolArgs ParseToolArgs(const std::vector<std::string>& args);

}  // namespace kestrel::tools
