/*
 * Turns the interpreter's failures into text. ScriptFailureText words the bare failure, and the
 * other two wrap it: ScriptLogText puts the interpreter, script and line in front,
 * ScriptReportText says which file was affected. A change to the bare wording therefore shows in
 * the log and in the report alike.
 */
#include "tools/script_messages.h"

#include <cstring>

#include "tools/tool_messages.h"

namespace kestrel::tools {

namespace {
// An errno of 0 means that no reason is known; strerror would describe it as a success.
std::string SystemText(int err) { return err ? std::strerror(err) : "unknown error"; }
}  // namespace

// The kind decides which fields are read, so whoever creates a failure must fill those its case
// uses. For BadLine, path carries the text of the line, not a file.
std::string ScriptFailureText(const ScriptFailure& f) {
  const std::string p = QuotePath(f.path);
  const std::string n = QuotePath(f.name);
  switch (f.kind) {
    case ScriptFailure::Usage:
      return f.detail + " (usage: " + kInterpreterName + " SCRIPT)";
    case ScriptFailure::ScriptUnreadable: return "cannot read the script " + p + ": " + SystemText(f.sysError);
    case ScriptFailure::BadLine:
      return "cannot run the line " + p + ": " + f.detail;
    case ScriptFailure::ProgramMissing:
      return "compress: no " + f.name + " beside the interpreter or in a folder of PATH";
    case ScriptFailure::StartFailed:
      return "cannot start " + p + ": " + SystemText(f.sysError);
    case ScriptFailure::ProgramFailed:
      // Here status is an exit status, in the next case a signal number. Status 3 with the detail
      // "disk full" ends in "failed with exit status 3: disk full"; without a detail the colon is
      // left out too.
      return p + " failed with exit status " + std::to_string(f.status) + (f.detail.empty() ? "" : ": " + f.detail);
    case ScriptFailure::ProgramKilled:
      return p + " was ended by signal " + std::to_string(f.status) + " (" + strsignal(f.status) + ")";
    case ScriptFailure::RenameNotBare:
      return "ren: the new name " + n + " is not a bare file name";
    case ScriptFailure::RenameExists:
      return "ren: " + p + " is not renamed to " + n + ": a file of that name already exists";
    case ScriptFailure::RenameFailed:
      return "ren: cannot rename " + p + " to " + n + ": " + SystemText(f.sysError);
    case ScriptFailure::DeleteFailed:
      return "del: cannot delete " + p + ": " + SystemText(f.sysError);
  }
  // Reached only by a kind that has no case above.
  return "unknown failure";
}

// Compress and Ren must carry two arguments, since both are read here. Other commands get the bare
// failure text, and their arguments are not touched.
std::string ScriptReportText(const ScriptCommand& cmd, const ScriptFailure& f) {
  if (cmd.kind == ScriptCommand::Compress)
    return "The file " + QuotePath(cmd.args[0]) + " was not compressed to " + QuotePath(cmd.args[1]) + ": " +
           ScriptFailureText(f);
  if (cmd.kind == ScriptCommand::Ren)
    return "The compressed file " + QuotePath(cmd.args[0]) + " did not get its name " + QuotePath(cmd.args[1]) + ": " +
           ScriptFailureText(f);
  return ScriptFailureText(f);
}

std::string ScriptLogText(const std::string& script, size_t line, const ScriptFailure& f) {
  std::string where = std::string(kInterpreterName) + " - ";
  if (!script.empty()) where += QuotePath(script) + (line ? " line " + std::to_string(line) : "") + ": ";
  return where + ScriptFailureText(f);
}

// States the quoting rules, the search order and the exit statuses, so it has to change along with
// the code that carries them out.
std::string InterpreterHelp() {
  return std::string("Usage: ") + kInterpreterName +
         " SCRIPT\n"
         "Runs a compression script, one command a line (CR LF or LF line ends, bytes taken as they stand):\n"
         "  compress SOURCE DESTINATION   runs compress.exe (in any letter case), found beside this\n"
         "                                program or else along PATH\n"
         "  ren FILE NEWNAME              renames FILE within its folder; never replaces a file\n"
         "  del FILE                      deletes FILE; the script itself only while it is unchanged\n"
         "Words are split on blanks. \"...\" takes everything up to the next \" literally; outside quotes\n"
         "a backslash takes the next character literally. Nothing is expanded and no shell is used.\n"
         "A failing line is logged to error.log beside this program (in $XDG_STATE_HOME/Kestrel when this\n"
         "folder cannot be written) and the next line runs; a running Kestrel that started the script\n"
         "($KESTREL_REPORT_SOCKET) is told of the failures as well.\n"
         "--help and --version show this help and the version.\n"
         "Exit status: 0 every line succeeded, 1 a line failed, 2 a wrong command line.\n";
}

}  // namespace kestrel::tools
