/*
 * Finds out what the process may do by trying it, on a scratch file or in a child process, and
 * turns a failure into a reason for skipping.
 */
#include "tests/support/privileges.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kestrel::test {
namespace {

const passwd* Nobody() { return getpwnam("nobody"); }

std::string NotAs(uid_t uid) { return " (running as user " + std::to_string(uid) + ")"; }

}  // namespace

std::string CannotGiveFilesToNobody(const std::string& folder) {
  const passwd* nobody = Nobody();
  if (!nobody) return "there is no user nobody";
  const std::string probe = folder + "/.chown-probe";
  std::ofstream(probe).put('x');
  // A group of -1 leaves the group unchanged.
  const int result = chown(probe.c_str(), nobody->pw_uid, static_cast<gid_t>(-1));
  // Saved at once, because unlink may overwrite errno.
  const int error = errno;
  unlink(probe.c_str());
  if (result == 0) return {};
  return std::string("cannot give a file to nobody: ") + std::strerror(error) + NotAs(geteuid());
}

std::string CannotRunAsNobody() {
  const passwd* nobody = Nobody();
  if (!nobody) return "there is no user nobody";
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  const pid_t pid = fork();
  // The user is changed last, since giving up root first would forbid the group changes. _exit
  // keeps the child from running the test program's exit handlers.
  if (pid == 0) _exit(setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0 ? 0 : 1);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return "cannot start a child process";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  return "cannot run a process as nobody" + NotAs(geteuid());
}

}  // namespace kestrel::test
