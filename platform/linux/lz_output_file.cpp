#include "platform/linux/lz_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/linux/lz_interruptions.h"

namespace kestrel::platform {

namespace {

constexpr int kTempFlags = O_RDWR | O_CLOEXEC | O_NOCTTY;
constexpr size_t kCopyBufferSize = 1 << 20;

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

// Whether open(O_TMPFILE) failing with err means that the file system has no unnamed files (an old
// kernel reads the flag as O_DIRECTORY: EISDIR), rather than that the folder refuses.
bool NoUnnamedFiles(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

// Where a temporary file goes when the destination's folder takes none.
std::string TempFolder() {
  const char* t = std::getenv("TMPDIR");
  return t && t[0] == '/' ? t : "/tmp";
}

// Gives the unnamed file fd the name path; EEXIST when path exists.
int LinkUnnamed(int fd, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  int err = errno;
  if (err == ENOENT && access("/proc/self/fd", F_OK) != 0) {  // no /proc: needs CAP_DAC_READ_SEARCH
    if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
    err = errno;
  }
  return err;
}

// Space for size bytes in fd (now oldSize long), without changing its content. Where the file
// system cannot reserve without writing, the C library writes the new blocks, and a failure
// restores the old length.
int Reserve(int fd, off_t oldSize, off_t size) {
  if (size == 0 || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return 0;
  if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) return errno;  // EINVAL: no KEEP_SIZE here
  if (size <= oldSize) return 0;
  int err = posix_fallocate(fd, oldSize, size - oldSize);
  if (err) (void)ftruncate(fd, oldSize);
  return err;
}

int PwriteAll(int fd, const char* buf, size_t n, off_t at) {
  while (n) {
    ssize_t k = pwrite(fd, buf, n, at);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return k < 0 ? errno : EIO;
    buf += k;
    n -= static_cast<size_t>(k);
    at += k;
  }
  return 0;
}

// Copies the first size bytes of from over the start of to: in the kernel where it can, else
// through a buffer.
int CopyRange(int from, int to, off_t size) {
  loff_t in = 0, out = 0;
  while (in < size) {
    ssize_t n = copy_file_range(from, &in, to, &out, static_cast<size_t>(size - in), 0);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EXDEV && errno != EINVAL && errno != EOPNOTSUPP && errno != ENOSYS && errno != EBADF)
      return errno;
    break;  // not here: the buffer
  }
  std::unique_ptr<char[]> buf;
  while (in < size) {
    if (!buf) buf.reset(new (std::nothrow) char[kCopyBufferSize]);
    if (!buf) return ENOMEM;
    ssize_t n = pread(from, buf.get(), static_cast<size_t>(std::min<off_t>(size - in, kCopyBufferSize)), in);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    if (int err = PwriteAll(to, buf.get(), static_cast<size_t>(n), in)) return err;
    in += n;
  }
  return 0;
}

}  // namespace

int OutputFile::Open(const std::string& path) {
  Discard();
  if (path.empty()) return ENOENT;
  final_ = path;
  direct_ = existed_ = tempInFolder_ = false;
  folderError_ = 0;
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
      // Opened now, so that a file that may not be written fails here, before any work.
      destFd_ = open(final_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
      if (destFd_ < 0 || fstat(destFd_, &st) != 0) {
        int err = errno;
        Discard();
        return err;
      }
      existed_ = true;
      replacedDevice_ = st.st_dev;
      replacedInode_ = st.st_ino;
      replacedMode_ = st.st_mode;
      replacedUid_ = st.st_uid;
      replacedGid_ = st.st_gid;
    } else if (!S_ISLNK(st.st_mode)) {
      fd_ = open(final_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
      direct_ = fd_ >= 0;
      return fd_ < 0 ? errno : 0;
    }
  } else if (errno != ENOENT) {
    return errno;
  }

  int err = OpenTemp(FolderOf(final_), true);
  tempInFolder_ = err == 0;
  if (err && existed_ && (err == EACCES || err == EPERM || err == EROFS)) {
    folderError_ = err;  // the file can be written, its folder cannot: the result is copied in
    err = OpenTemp(TempFolder(), false);
  }
  if (err) Discard();
  return err;
}

// An unnamed file in folder, else a named one (remembered for removal on interruption, or at
// once unnamed by its removal when !keepName).
int OutputFile::OpenTemp(const std::string& folder, bool keepName) {
  fd_ = open(folder.c_str(), O_TMPFILE | kTempFlags, 0666);
  if (fd_ >= 0) return 0;
  if (!NoUnnamedFiles(errno)) return errno;
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string temp = TempName(folder);
    fd_ = open(temp.c_str(), O_CREAT | O_EXCL | kTempFlags, 0666);
    if (fd_ < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    if (keepName) {
      temp_ = temp;
      tempSlot_ = RememberTemp(temp_);
    } else {
      unlink(temp.c_str());
    }
    return 0;
  }
  return EEXIST;
}

bool OutputFile::Replaces(dev_t device, ino_t inode) const {
  return replaces() && existed_ && replacedDevice_ == device && replacedInode_ == inode;
}

int OutputFile::Commit(bool ontoSource) {
  if (fd_ < 0) return EBADF;
  int err = 0;
  if (direct_) {
    if (close(fd_) != 0) err = errno;
    fd_ = -1;
    return err;
  }
  {
    InterruptHold hold;
    err = existed_ && !ontoSource ? CopyIntoExisting() : PutInPlace(ontoSource);
    if (destFd_ >= 0 && close(destFd_) != 0 && !err) err = errno;
    destFd_ = -1;
    Discard();  // the temporary file, or its name when it was put in place
  }
  return err;
}

// The temporary file becomes the destination by its name (a replaced file's name then names it).
int OutputFile::PutInPlace(bool durable) {
  if (!tempInFolder_) return folderError_ ? folderError_ : EXDEV;
  if (existed_) {  // the replacement keeps the replaced file's permissions and, where allowed, its owner
    (void)fchmod(fd_, replacedMode_ & 07777);
    if (replacedUid_ != geteuid() || replacedGid_ != getegid()) (void)fchown(fd_, replacedUid_, replacedGid_);
  }
  if (durable && fdatasync(fd_) != 0) return errno;
  if (!temp_.empty()) {
    if (rename(temp_.c_str(), final_.c_str()) != 0) return errno;
    temp_.clear();
    return 0;
  }
  if (!existed_) {
    int err = LinkUnnamed(fd_, final_);
    if (err != EEXIST) return err;  // EEXIST: made meanwhile by someone else, so replaced below
  }
  for (int attempt = 0; attempt < 64; ++attempt) {
    const std::string name = TempName(FolderOf(final_));
    int err = LinkUnnamed(fd_, name);
    if (err == EEXIST) continue;
    if (err) return err;
    if (rename(name.c_str(), final_.c_str()) == 0) return 0;
    err = errno;
    unlink(name.c_str());
    return err;
  }
  return EEXIST;
}

// The whole result into the existing file: reserve, copy, cut to length.
int OutputFile::CopyIntoExisting() {
  struct stat result {
  }, old{};
  if (fstat(fd_, &result) != 0 || fstat(destFd_, &old) != 0) return errno;
  if (int err = Reserve(destFd_, old.st_size, result.st_size)) return err;
  if (int err = CopyRange(fd_, destFd_, result.st_size)) return err;
  if (ftruncate(destFd_, result.st_size) != 0) return errno;
  return 0;
}

void OutputFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (destFd_ >= 0) close(destFd_);
  destFd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  ForgetTemp(tempSlot_);
  tempSlot_ = -1;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace kestrel::platform
