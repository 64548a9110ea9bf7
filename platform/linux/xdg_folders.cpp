/*
 * Finds per-user folders from the environment, the password database or /tmp. XdgFolder falls back
 * on UsableHome, and an empty string means that no folder was found.
 */
#include "platform/linux/xdg_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/paths.h"

namespace kestrel::platform {

namespace {

bool IsAbsoluteFolder(const char* path) {
  struct stat st {};
  return path && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string UsableHome() {
  const char* home = std::getenv("HOME");
  if (IsAbsoluteFolder(home)) return NormalizePath(home);
  // An empty HOME counts as unset and goes on to the password database.
  if (home && home[0] != '\0') return {};  // set, but to no folder: the user's choice is not overridden
  const passwd* pw = getpwuid(getuid());
  if (pw && IsAbsoluteFolder(pw->pw_dir)) return NormalizePath(pw->pw_dir);
  return {};
}

std::string XdgFolder(const char* variable, const char* belowHome) {
  const char* set = std::getenv(variable);
  // Only the leading slash is checked; the folder may not exist yet.
  if (set && set[0] == '/') return NormalizePath(set);
  const std::string home = UsableHome();
  return home.empty() ? std::string() : JoinPath(home, belowHome);
}

std::string OwnTempFolder(const std::string& name) {
  const std::string folder = "/tmp/" + name + "-" + std::to_string(getuid());
  (void)mkdir(folder.c_str(), 0700);
  struct stat st {};
  // This check decides, whether mkdir made the folder or found it. lstat rejects a symbolic link;
  // mode 0775 fails, as 0775 & 022 is 020.
  if (lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 022) == 0)
    return folder;
  std::string fresh = folder + "-XXXXXX";
  return mkdtemp(fresh.data()) ? fresh : std::string();
}

}  // namespace kestrel::platform
