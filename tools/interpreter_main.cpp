// kestrel-run SCRIPT: runs a compression script (see InterpreterHelp). Each failure is appended to
// error.log, in the folder where the program beside it writes its own files, and the next line runs.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/linux/detached_process.h"
#include "platform/linux/linux_files.h"
#include "platform/linux/locale_text.h"
#include "platform/paths.h"
#include "platform/run_time_error.h"
#include "tools/script_file.h"
#include "tools/script_messages.h"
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
  if (int e = openError) {
    LogFailure(name, 0, ScriptFailure{ScriptFailure::ScriptUnreadable, name, {}, e});
    return 1;
  }
  const std::optional<std::string> text = platform::LocaleToUtf8(script.Content());
  if (!text) {
    LogFailure(name, 0, ScriptFailure{ScriptFailure::ScriptEncoding, name});
    return 1;
  }
  ScriptRunner runner(script, place, [&](size_t line, const ScriptFailure& f) { LogFailure(name, line, f); });
  return runner.Run(*text) ? 0 : 1;
}

}  // namespace

}  // namespace kestrel::tools

int main(int argc, char** argv) { return kestrel::tools::Run(argc, argv); }
