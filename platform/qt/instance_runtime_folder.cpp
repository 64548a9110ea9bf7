#include "platform/qt/instance_runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kestrel::platform {

namespace {
bool OwnedFolder(const std::string& path, mode_t forbidden) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & forbidden) == 0;
}
}  // namespace

std::string InstanceRuntimeFolder(const std::string& app) {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/') {
    std::string path = xdg;
    // The folder itself may be a link (some systems link /run/user); what it leads to must be ours.
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
      return path;
  }
  std::string fallback = "/tmp/" + app + "-runtime-" + std::to_string(geteuid());
  if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
  if (!OwnedFolder(fallback, S_IRWXG | S_IRWXO)) return {};
  return fallback;
}

}  // namespace kestrel::platform
