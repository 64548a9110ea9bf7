// The files service's checks and locks for the program's own files: removing its script, the lock
// on its folder, and whether a file can be read or a folder written before an outside program is sent.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/file_lock.h"
#include "platform/linux/linux_files.h"
#include "platform/run_time_error.h"

namespace kestrel::platform {

namespace {
class LinuxFileLock : public FileLock {
 public:
  explicit LinuxFileLock(UniqueFd fd) : fd_(std::move(fd)) {}

 private:
  UniqueFd fd_;
};
}  // namespace

void LinuxFiles::RemoveFile(const std::string& path) {
  if (unlink(path.c_str()) != 0) throw ErrorFromErrno(errno);
}

std::unique_ptr<FileLock> LinuxFiles::LockFolder(const std::string& folder) {
  int error = 0;
  UniqueFd fd = LockExclusive(folder, std::chrono::milliseconds(kLockWaitMs), error);
  if (!fd) throw error == EWOULDBLOCK ? RunTimeError(err::PathFileAccessError) : ErrorFromErrno(error);
  return std::make_unique<LinuxFileLock>(std::move(fd));
}

void LinuxFiles::CheckReadable(const std::string& path) {
  // Opened as a reader would open it: permissions, access lists and the file's kind all count.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw ErrorFromErrno(errno);
  struct stat st {};
  const bool isFolder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  close(fd);
  if (isFolder) throw ErrorFromErrno(EISDIR);
}

void LinuxFiles::CheckWritableFolder(const std::string& folder) {
  // Making a file needs write and search access to the folder, on a file system mounted writable,
  // and room: a file system without a free block or a free file for this user takes nothing.
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) throw ErrorFromErrno(errno);
  struct statvfs fs {};
  if (statvfs(folder.c_str(), &fs) != 0) return;  // room unknown: the compressor will tell
  const bool privileged = geteuid() == 0;         // root may use the blocks kept for it
  const auto blocks = privileged ? fs.f_bfree : fs.f_bavail;
  const auto files = privileged ? fs.f_ffree : fs.f_favail;
  if (blocks == 0 || (fs.f_files != 0 && files == 0)) throw RunTimeError(err::DiskFull);
}

}  // namespace kestrel::platform
