/*
 * Frames a tool's run: parse the words, answer help or version, reject a wrong command line, then
 * call work and turn its result into the exit code.
 */
#include "tools/tool_main.h"

#include <cstdio>
#include <vector>

#include "tools/tool_names.h"

namespace kestrel::tools {

int RunTool(int argc, char** argv, const std::string& fallback,
            const std::function<std::string(const std::string&)>& help,
            const std::function<std::optional<Failure>(const ToolArgs&)>& work) {
  const std::string tool = ToolName(argc > 0 ? argv[0] : nullptr, fallback);
  // argc may be 0, and then there is no program name to skip.
  ToolArgs args = ParseToolArgs(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (args.help) {
    std::fputs(help(tool).c_str(), stdout);
    // Output may be buffered, so a full disk can go unnoticed until the flush.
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
