// kestrel-run SCRIPT: runs a compression script (see InterpreterHelp). Each failure is appended to
// error.log, in the folder where the program beside it writes its own files, and the next line runs.
// When a running program started the script (it names its socket in $KESTREL_REPORT_SOCKET), the
// failures are sent to it at the end as well, so that the user sees them while the program runs.
// The script's bytes are taken as they stand: its file names are the names' bytes on disk, which a
// conversion from the locale's encoding would change.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/instance_protocol.h"
#include "platform/linux/detached_process.h"
#include "platform/linux/linux_files.h"
#include "platform/paths.h"
#include "platform/run_time_error.h"
#include "tools/script_file.h"
#include "tools/script_messages.h"
#include "tools/script_report.h"
#include "tools/script_runner.h"
#include "tools/tool_messages.h"

namespace kestrel::tools {

namespace {

// Appends one line to error.log and shows it on stderr; a log that cannot be written loses it.
void LogFailure(const std::string& script, size_t line, const ScriptFailure& f) {
  const std::string text = ScriptLogText(script, line, f);
  std::fprintf(stderr, "%s\n", text.c_str());
  try {
    platform::LinuxFiles files;
    files.AppendLine(platform::JoinPath(files.WritableProgramFolder(), "error.log"), files.DateText() + " " + text);
  } catch (const platform::RunTimeError&) {
  }
}

std::string WorkingFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : ".";
}

int Run(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(InterpreterHelp().c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs(VersionText(kInterpreterName).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc != 2 || argv[1][0] == '\0') {
    ScriptFailure f{ScriptFailure::Usage};
    f.detail = argc < 2 ? "no script given" : argc > 2 ? "more than one argument" : "an empty script name";
    LogFailure({}, 0, f);
    return 2;
  }
  const std::string name = argv[1];
  const RunPlace place{WorkingFolder(), platform::LinuxFiles().ProgramFolder(), std::getenv("PATH")};

  ScriptFile script;
  const int openError = script.Open(name, place.workingFolder);
  // The whole script is in memory: a launch that waits for this may let a new script be written.
  platform::SignalReady();
  std::vector<std::string> failures;
  bool done = false;
  if (int e = openError) {
    const ScriptFailure f{ScriptFailure::ScriptUnreadable, name, {}, e};
    LogFailure(name, 0, f);
    failures.push_back(ScriptFailureText(f));
  } else {
    // A compressed file that was never written cannot be renamed either: the report names the
    // compression's failure only (the log has both).
    std::set<std::string> notWritten;
    ScriptRunner runner(script, place, [&](size_t line, const ScriptCommand& cmd, const ScriptFailure& f) {
      LogFailure(name, line, f);
      if (cmd.kind == ScriptCommand::Compress) notWritten.insert(cmd.args[1]);
      if (cmd.kind == ScriptCommand::Ren && notWritten.count(cmd.args[0])) return;
      failures.push_back(ScriptReportText(cmd, f));
    });
    done = runner.Run(script.Content());
  }
  const char* socket = std::getenv(platform::instance_protocol::kReportSocketVariable);
  if (!failures.empty() && socket && socket[0] == '/') SendReport(socket, ReportText(failures));
  return done ? 0 : 1;
}

}  // namespace

}  // namespace kestrel::tools

int main(int argc, char** argv) { return kestrel::tools::Run(argc, argv); }
