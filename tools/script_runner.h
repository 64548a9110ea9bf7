#pragma once
// Runs a script's commands: compress through compress.exe found where the program's check finds it
// (program_lookup.h), ren never replacing a file, del (of the script itself only while it is
// unchanged, under the lock its writers take). Programs are started directly with their arguments
// as given, never through a shell.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/script_file.h"
#include "tools/script_messages.h"
#include "tools/script_parser.h"

namespace kestrel::tools {

struct RunPlace {
  std::string workingFolder;  // the process's current folder: relative paths are taken there
  std::string ownFolder;      // the interpreter's own folder
  const char* pathVariable;   // PATH, or null
};

class ScriptRunner {
 public:
  // report receives each failure with its line number (1-based) and the line's command.
  using Report = std::function<void(size_t line, const ScriptCommand&, const ScriptFailure&)>;
  ScriptRunner(const ScriptFile& script, RunPlace place, Report report);

  // Runs every line of text (the script's content in UTF-8) in order, going on after a failing
  // one. True when none failed.
  bool Run(const std::string& text);

  // One command; the failure, or nothing.
  std::optional<ScriptFailure> RunCommand(const ScriptCommand& cmd);

 private:
  std::optional<ScriptFailure> Compress(const std::string& source, const std::string& destination);
  std::optional<ScriptFailure> Ren(const std::string& file, const std::string& newName);
  std::optional<ScriptFailure> Del(const std::string& file);

  const ScriptFile& script_;
  RunPlace place_;
  Report report_;
};

// A program's argument for a path: one that begins with "-" gets "./" in front, so that the
// program cannot take it for an option.
std::string PathArgument(const std::string& path);

// Runs program with args (argv[0] is program), stdin and stdout inherited, and waits for it. Its
// stderr is passed on to ours and its last non-empty line kept for the log. The failure, or nothing.
std::optional<ScriptFailure> RunProgramAndWait(const std::string& program, const std::vector<std::string>& args);

}  // namespace kestrel::tools
