/*
 * Carries out a script's commands and turns whatever goes wrong into ScriptFailure values. Run
 * splits the text into lines and gives each parsed command to RunCommand, which passes it to
 * Compress, Ren or Del; a failure that comes back goes to the report callback and the loop goes
 * on. Compress starts a separate program through RunProgramAndWait, while Ren and Del work on the
 * file system directly. Relative paths go to the system as written, so the process's current
 * folder must be place_.workingFolder.
 */
#include "tools/script_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/linux/file_lock.h"
#include "platform/linux/no_replace_rename.h"
#include "platform/linux/unique_fd.h"
#include "platform/paths.h"
#include "tools/program_lookup.h"
#include "tools/tool_names.h"

extern char** environ;

namespace kestrel::tools {

namespace {

constexpr size_t kKeptStderr = 4096;  // of a failing program's stderr, the end is kept
constexpr int kScriptLockWaitMs = 30000;  // a writer holds the lock only until its interpreter has read

// The last non-empty line of text, without its line end.
std::string LastLine(const std::string& text) {
  // For "a\nbad\n\n" end is 4, the last character of "bad", and the line feed before it is at 1,
  // so start is 2 and three characters are returned.
  size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return {};
  size_t start = text.find_last_of('\n', end);
  start = start == std::string::npos ? 0 : start + 1;
  return text.substr(start, end - start + 1);
}

// The folder part of a path: "a/b" gives "a/", "b" gives "".
std::string FolderPart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string PathArgument(const std::string& path) { return !path.empty() && path[0] == '-' ? "./" + path : path; }

// Reads stderr to its end before waiting: a program that filled the pipe while nobody read it
// would block in its write and not exit.
std::optional<ScriptFailure> RunProgramAndWait(const std::string& program, const std::vector<std::string>& args) {
  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of the program; the copy that dup2 makes on descriptor
  // 2 does not carry the flag and stays open there.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return ScriptFailure{ScriptFailure::StartFailed, program, {}, errno};
  platform::UniqueFd readEnd(pipeFds[0]), writeEnd(pipeFds[1]);

  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Our copy of the write end has to go before the loop, or read would not see the end of the
  // stream.
  writeEnd.Reset();
  // posix_spawn returns the error number instead of setting errno.
  if (spawned != 0) return ScriptFailure{ScriptFailure::StartFailed, program, {}, spawned};

  std::string kept;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(readEnd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    (void)!write(STDERR_FILENO, buffer, static_cast<size_t>(n));
    kept.append(buffer, static_cast<size_t>(n));
    // With 4096 bytes kept and 100 more read, the first 100 are erased, so long output does not
    // pile up in memory.
    if (kept.size() > kKeptStderr) kept.erase(0, kept.size() - kKeptStderr);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return ScriptFailure{ScriptFailure::StartFailed, program, {}, errno};
  }
  if (WIFSIGNALED(status)) return ScriptFailure{ScriptFailure::ProgramKilled, program, {}, 0, WTERMSIG(status)};
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    ScriptFailure f{ScriptFailure::ProgramFailed, program, {}, 0, WEXITSTATUS(status)};
    f.detail = LastLine(kept);
    return f;
  }
  return std::nullopt;
}

ScriptRunner::ScriptRunner(const ScriptFile& script, RunPlace place, Report report)
    : script_(script), place_(std::move(place)), report_(std::move(report)) {}

bool ScriptRunner::Run(const std::string& text) {
  bool allDone = true;
  const std::vector<std::string> lines = SplitScriptLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const ScriptCommand cmd = ParseScriptLine(lines[i]);
    if (std::optional<ScriptFailure> f = RunCommand(cmd)) {
      // RunCommand sees the parsed command but not the line's text, so the text is filled in here.
      if (f->kind == ScriptFailure::BadLine) f->path = lines[i];
      report_(i + 1, cmd, *f);
      allDone = false;
    }
  }
  return allDone;
}

std::optional<ScriptFailure> ScriptRunner::RunCommand(const ScriptCommand& cmd) {
  switch (cmd.kind) {
    case ScriptCommand::Blank:
      return std::nullopt;
    case ScriptCommand::Compress:
      // The parser makes a wrong number of arguments Invalid; a command built by hand must keep to
      // the same counts.
      return Compress(cmd.args[0], cmd.args[1]);
    case ScriptCommand::Ren:
      return Ren(cmd.args[0], cmd.args[1]);
    case ScriptCommand::Del:
      return Del(cmd.args[0]);
    case ScriptCommand::Invalid:
      break;
  }
  ScriptFailure f{ScriptFailure::BadLine};
  f.detail = cmd.error;
  return f;
}

std::optional<ScriptFailure> ScriptRunner::Compress(const std::string& source, const std::string& destination) {
  std::optional<std::string> program =
      FindProgram(kCompressorFile, ProgramSearchFolders(place_.ownFolder, place_.pathVariable));
  if (!program) return ScriptFailure{ScriptFailure::ProgramMissing, {}, kCompressorFile};
  return RunProgramAndWait(*program, {*program, PathArgument(source), PathArgument(destination)});
}

std::optional<ScriptFailure> ScriptRunner::Ren(const std::string& file, const std::string& newName) {
  if (newName.empty() || newName == "." || newName == ".." || newName.find('/') != std::string::npos)
    return ScriptFailure{ScriptFailure::RenameNotBare, file, newName};
  const std::string folder = FolderPart(file);
  // Nothing follows the last slash, as in "dir/" where both sizes are 4, or file is empty: there
  // is no name to change.
  if (file.size() == folder.size()) return ScriptFailure{ScriptFailure::RenameFailed, file, newName, EISDIR};
  struct stat st {};
  // lstat looks at a link itself, so a link with a missing target can be renamed. Coming before
  // the same-name test, it also reports a missing file whose new name equals the old.
  if (lstat(file.c_str(), &st) != 0) return ScriptFailure{ScriptFailure::RenameFailed, file, newName, errno};
  if (file.substr(folder.size()) == newName) return std::nullopt;  // already named so
  const int e = platform::RenameNoReplace(file.c_str(), (folder + newName).c_str());
  if (e == EEXIST) return ScriptFailure{ScriptFailure::RenameExists, file, newName};
  if (e) return ScriptFailure{ScriptFailure::RenameFailed, file, newName, e};
  return std::nullopt;
}

std::optional<ScriptFailure> ScriptRunner::Del(const std::string& file) {
  if (script_.IsNamedBy(file, place_.workingFolder)) {
    // Under the lock on its folder that its writers take: none writes a new script while this one goes.
    int e = 0;
    // Held until the block is left, so DeleteIfUnchanged runs under it.
    const platform::UniqueFd lock =
        platform::LockExclusive(platform::FolderOf(script_.Path()), std::chrono::milliseconds(kScriptLockWaitMs), e);
    if (!lock) return ScriptFailure{ScriptFailure::DeleteFailed, file, {}, e};
    if (script_.DeleteIfUnchanged(e) == ScriptFile::Deletion::Failed)
      return ScriptFailure{ScriptFailure::DeleteFailed, file, {}, e};
    return std::nullopt;
  }
  if (unlink(file.c_str()) != 0) return ScriptFailure{ScriptFailure::DeleteFailed, file, {}, errno};
  return std::nullopt;
}

}  // namespace kestrel::tools
