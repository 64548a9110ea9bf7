#pragma once
// The shared frame of both tools' main(): --help, --version, a usage error, the work and its failure message.
#include <functional>
#include <optional>
#include <string>

#include "tools/tool_args.h"
#include "tools/tool_messages.h"

namespace kestrel::tools {

// Parses the command line and runs work. Exit codes: 0 done (or help or version shown), 1 the work failed,
// 2 a wrong command line. The tool names itself by the name it was started under (ToolName, with
// fallback); help(name) gives its help. Messages go to stderr as "<name>: ...".
int RunTool(int argc, char** argv, const std::string& fallback,
            const std::function<std::string(const std::string&)>& help,
            const std::function<std::optional<Failure>(const ToolArgs&)>& work);

}  // namespace kestrel::tools
