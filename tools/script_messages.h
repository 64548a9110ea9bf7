#pragma once
// The lines the script interpreter appends to error.log, built from plain values.
#include <cstddef>
#include <string>
#include <utility>

#include "tools/script_parser.h"

namespace kestrel::tools {

// The interpreter's name in its messages and its log lines.
inline constexpr const char* kInterpreterName = "kestrel-run";

struct ScriptFailure {
  enum Kind {
    Usage,             // detail: what is wrong with the command line
    ScriptUnreadable,  // path, sysError
    BadLine,           // path: the line; detail: why it cannot be run (the parser's error)
    ProgramMissing,    // name: the program's file (compress.exe)
    StartFailed,       // path, sysError
    ProgramFailed,     // path, status: exit status; detail: the program's last line on stderr
    ProgramKilled,     // path, status: the signal
    RenameNotBare,     // name
    RenameExists,      // path, name
    RenameFailed,      // path, name, sysError
    DeleteFailed,      // path, sysError
  };
  ScriptFailure(Kind k = Usage, std::string where = {}, std::string newName = {}, int err = 0, int st = 0)
      : kind(k), path(std::move(where)), name(std::move(newName)), sysError(err), status(st) {}
  Kind kind;
  std::string path;
  std::string name;
  int sysError = 0;
  int status = 0;
  std::string detail;
};

// What went wrong, one line without the line end.
std::string ScriptFailureText(const ScriptFailure& f);

// What the running program shows of a failed line: the file the line was working on, then the
// failure ("The file 'a.txt' was not compressed to 'out/a.tx_': ...").
std::string ScriptReportText(const ScriptCommand& cmd, const ScriptFailure& f);

// The text of a log line (the log adds the date in front): "kestrel-run - SCRIPT line N: TEXT";
// line 0 stands for the script as a whole, and an empty script name for the command line.
std::string ScriptLogText(const std::string& script, size_t line, const ScriptFailure& f);

std::string InterpreterHelp();

}  // namespace kestrel::tools
