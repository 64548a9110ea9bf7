#include "platform/linux/lz_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace kestrel::platform {

namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A name no other writer picks: hidden, so that folder listings do not show it meanwhile.
std::string TempName(const std::string& folder) {
  static std::atomic<uint64_t> counter{0};
  uint64_t mix = counter.fetch_add(1) * 0x9E3779B97F4A7C15ull;
  mix ^= static_cast<uint64_t>(getpid()) << 40;
  mix ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  char name[40];
  std::snprintf(name, sizeof name, "/.kestrel-%012llx.tmp", static_cast<unsigned long long>(mix & 0xFFFFFFFFFFFFull));
  return (folder == "/" ? std::string() : folder) + name;
}

}  // namespace

int OutputFile::Open(const std::string& path) {
  Discard();
  if (path.empty()) return ENOENT;
  final_ = path;
  existed_ = false;
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      if (stat(path.c_str(), &st) == 0) {
        // Write through the link, as copying onto it would: the file it names gets the data. (A
        // link to a device or pipe, such as /dev/stdout, is opened as it is.)
        char resolved[PATH_MAX];
        if (S_ISREG(st.st_mode)) {
          if (!realpath(path.c_str(), resolved)) return errno;
          final_ = resolved;
        }
      } else if (errno == ENOENT) {
        st.st_mode = S_IFLNK;  // a dangling link is replaced like a missing file
      } else {
        return errno;
      }
    }
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISREG(st.st_mode)) {
      // Replacing by rename would pass over the file's own protection; honour it as opening would.
      if (access(final_.c_str(), W_OK) != 0) return errno;
      existed_ = true;
      replacedDevice_ = st.st_dev;
      replacedInode_ = st.st_ino;
    } else if (!S_ISLNK(st.st_mode)) {
      fd_ = open(final_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
      return fd_ < 0 ? errno : 0;
    }
  } else if (errno != ENOENT) {
    return errno;
  }

  std::string folder = FolderOf(final_);
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string temp = TempName(folder);
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    fd_ = fd;
    temp_ = temp;
    if (existed_) {
      // The replacement keeps the replaced file's permissions and, where allowed, its owner.
      (void)fchmod(fd_, st.st_mode & 07777);
      if (st.st_uid != geteuid() || st.st_gid != getegid()) (void)fchown(fd_, st.st_uid, st.st_gid);
    }
    return 0;
  }
  return EEXIST;
}

bool OutputFile::Replaces(dev_t device, ino_t inode) const {
  return replaces() && existed_ && replacedDevice_ == device && replacedInode_ == inode;
}

int OutputFile::Commit(bool durable) {
  if (fd_ < 0) return EBADF;
  int err = 0;
  if (durable && replaces() && fdatasync(fd_) != 0) err = errno;
  if (close(fd_) != 0 && !err) err = errno;
  fd_ = -1;
  if (replaces()) {
    if (!err && rename(temp_.c_str(), final_.c_str()) != 0) err = errno;
    if (err) unlink(temp_.c_str());
    temp_.clear();
  }
  return err;
}

void OutputFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace kestrel::platform
