/*
 * Takes a tool from its arguments to its exit code. The work callback is called only when neither
 * help nor version was asked for and the command line is right; its failure becomes one line on
 * stderr.
 */
#include "tools/tool_main.h"

#include <cstdio>
#include <vector>

namespace kestrel::tools {

int RunTool(int argc, char** argv, const std::string& tool, const std::string& help,
            const std::function<std::optional<Failure>(const ToolArgs&)>& work) {
  ToolArgs args = ParseToolArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (args.help) {
    std::fputs(help.c_str(), stdout);
    // Output to stdout is buffered, so a full disk may show up only in the flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (args.version) {
    std::fputs(VersionText(tool).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!args.error.empty()) {
    Failure f;
    f.detail = args.error;
    std::fprintf(stderr, "%s\n", FailureMessage(tool, f).c_str());
    return 2;
  }
  if (std::optional<Failure> f = work(args)) {
    std::fprintf(stderr, "%s\n", FailureMessage(tool, *f).c_str());
    return 1;
  }
  return 0;
}

}  // namespace kestrel::tools
