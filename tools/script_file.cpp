#include "tools/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/no_replace_rename.h"
#include "platform/paths.h"
#include "tools/tool_names.h"

namespace kestrel::tools {

namespace {

std::string Absolute(const std::string& name, const std::string& workingFolder) {
  return platform::NormalizePath(!name.empty() && name[0] == '/' ? name : JoinPath(workingFolder, name));
}

// A name beside the script that no other run uses, hidden from the file lists.
std::string PrivateName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".done-" + std::to_string(getpid());
}

}  // namespace

bool ReadAll(int fd, std::string& out) {
  out.clear();
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    const ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.append(buffer, static_cast<size_t>(n));
    at += n;
  }
}

int ScriptFile::Open(const std::string& path, const std::string& workingFolder) {
  path_ = Absolute(path, workingFolder);
  fd_ = platform::UniqueFd(open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd_) return errno;
  struct stat st {};
  if (fstat(fd_.Get(), &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  return ReadAll(fd_.Get(), content_) ? 0 : errno;
}

bool ScriptFile::IsNamedBy(const std::string& name, const std::string& workingFolder) const {
  const std::string path = Absolute(name, workingFolder);
  if (path == path_) return true;
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_;
}

bool ScriptFile::Holds(int fd) const {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_dev != dev_ || st.st_ino != ino_) return false;
  std::string now;
  return ReadAll(fd, now) && now == content_;
}

ScriptFile::Deletion ScriptFile::DeleteIfUnchanged(int& error, const std::function<void()>& beforeTaking) const {
  error = 0;
  {
    platform::UniqueFd current(open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
    if (!current) return errno == ENOENT ? Deletion::Missing : Deletion::Kept;
    if (!Holds(current.Get())) return Deletion::Kept;
  }
  if (beforeTaking) beforeTaking();
  // Still ours a moment ago. Take the name away, then look again at what was taken: a script
  // written over ours in between has changed the content, and gets its name back.
  const std::string taken = PrivateName(path_);
  if (int e = platform::RenameNoReplace(path_.c_str(), taken.c_str())) {
    if (e == ENOENT) return Deletion::Missing;
    error = e;
    return Deletion::Failed;
  }
  platform::UniqueFd moved(open(taken.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
  if (moved && Holds(moved.Get())) {
    if (unlink(taken.c_str()) == 0) return Deletion::Deleted;
    error = errno;
    platform::RenameNoReplace(taken.c_str(), path_.c_str());
    return Deletion::Failed;
  }
  // Another script: back under its name, unless a newer one has been written there meanwhile,
  // which supersedes it as an overwrite would have.
  if (platform::RenameNoReplace(taken.c_str(), path_.c_str()) == EEXIST) unlink(taken.c_str());
  return Deletion::Kept;
}

}  // namespace kestrel::tools
