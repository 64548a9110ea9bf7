#include "platform/linux/freedesktop_trash.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/linux/linux_drives.h"
#include "platform/linux/no_replace_rename.h"
#include "platform/linux/write_all.h"
#include "platform/linux/xdg_folders.h"
#include "platform/paths.h"

namespace kestrel::platform {
namespace {

constexpr const char kInfoSuffix[] = ".trashinfo";
constexpr size_t kInfoSuffixLength = sizeof kInfoSuffix - 1;
constexpr int kMaxNameTries = 10000;

std::string ErrnoText(int e) { return std::error_code(e, std::generic_category()).message(); }

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Makes the folder and its missing parents, mode 0700. Returns 0 or the errno.
int MakeFolders(const std::string& path) {
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos == path.size() || path[pos] == '/') {
      const std::string part = path.substr(0, pos);
      if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// The device of the path, or of its nearest existing parent when it does not exist yet.
bool DeviceOf(std::string path, dev_t& device) {
  for (;;) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
      device = st.st_dev;
      return true;
    }
    if (path == "/" || path.empty()) return false;
    const size_t slash = path.rfind('/');
    path = slash == 0 ? "/" : path.substr(0, slash);
  }
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The mount point holding a real (links resolved) folder: the deepest one, the last mounted on top.
std::string TopDirOf(const std::string& realFolder, const std::string& mountInfoPath) {
  std::string top = "/";
  for (const MountEntry& m : ParseMountInfo(ReadText(mountInfoPath)))
    if (!m.mountPoint.empty() && IsOnRoot(m.mountPoint, realFolder) && m.mountPoint.size() >= top.size())
      top = m.mountPoint;
  return top;
}

// A folder the user owns for the trash: a real folder (no link), made when missing.
int OwnFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) return EPERM;
  return 0;
}

// Whether $topdir/.Trash is an administrator-made shared trash: a real folder with the sticky bit.
bool IsSharedTrash(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
}

// The name cut so that "<name>.<n>.trashinfo" fits in a folder entry; a UTF-8 character is never split.
std::string FittingName(const std::string& name) {
  const size_t room = NAME_MAX - kInfoSuffixLength - 6;  // ".10000"
  if (name.size() <= room) return name;
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

// Moves source into the trash folder under a free name; infoPath is what its .trashinfo records.
// Returns 0 or the errno of the failure; on failure no .trashinfo is left behind.
int MoveInto(const std::string& trash, const std::string& source, const std::string& infoPath,
             TrashOutcome& outcome) {
  const std::string files = JoinPath(trash, "files");
  const std::string info = JoinPath(trash, "info");
  for (const std::string& folder : {files, info})
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;

  const std::string base = FittingName(LastElement(source));
  const std::string text = TrashInfoText(infoPath, std::time(nullptr));
  for (int n = 1; n <= kMaxNameTries; ++n) {
    const std::string name = n == 1 ? base : base + "." + std::to_string(n);
    const std::string infoFile = JoinPath(info, name + kInfoSuffix);
    const int fd = open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    int e = WriteAll(fd, text);
    if (close(fd) != 0 && e == 0) e = errno;
    if (e == 0) e = RenameNoReplace(source.c_str(), JoinPath(files, name).c_str());
    if (e == 0) {
      outcome.moved = true;
      outcome.trashFolder = trash;
      outcome.name = name;
      return 0;
    }
    unlink(infoFile.c_str());
    if (e != EEXIST) return e;  // EEXIST: a file without its .trashinfo holds the name; try the next
  }
  return EEXIST;
}

}  // namespace

std::string TrashInfoEncodePath(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (IsUnreserved(c) || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string TrashInfoDate(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char buf[32];
  const size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
  return std::string(buf, n);
}

std::string TrashInfoText(const std::string& path, std::time_t deletedAt) {
  return "[Trash Info]\nPath=" + TrashInfoEncodePath(path) + "\nDeletionDate=" + TrashInfoDate(deletedAt) + "\n";
}

std::string HomeTrashFolder() {
  const std::string data = XdgFolder("XDG_DATA_HOME", ".local/share");
  return data.empty() ? std::string() : JoinPath(data, "Trash");
}

TrashOutcome MoveToTrash(const std::string& path, const std::string& mountInfoPath) {
  TrashOutcome outcome;
  const auto fail = [&](const std::string& reason) {
    outcome.reason = reason;
    return outcome;
  };

  std::string absolute = path;
  if (absolute.empty() || absolute[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return fail(ErrnoText(errno));
    absolute = JoinPath(cwd, absolute);
  }
  absolute = NormalizePath(absolute);
  const std::string name = LastElement(absolute);
  if (absolute == "/" || name.empty()) return fail("it is not a file");
  struct stat st;
  if (lstat(absolute.c_str(), &st) != 0) return fail(ErrnoText(errno));

  // The folder with its links resolved, so that the mount table and $topdir speak of the same path.
  const size_t slash = absolute.rfind('/');
  const std::string folder = slash == 0 ? "/" : absolute.substr(0, slash);
  char real[PATH_MAX];
  if (!realpath(folder.c_str(), real)) return fail(ErrnoText(errno));
  const std::string source = JoinPath(real, name);
  // Moving a file out of a folder changes the folder: where that is refused, no trash can help.
  if (access(real, W_OK | X_OK) != 0)
    return fail("its folder " + std::string(real) + " cannot be changed: " + ErrnoText(errno));

  int last = 0;
  const std::string home = HomeTrashFolder();
  dev_t homeDevice;
  if (DeviceOf(home, homeDevice) && homeDevice == st.st_dev) {
    last = MakeFolders(home);
    if (last == 0) last = MoveInto(home, source, source, outcome);
    if (last == 0) return outcome;
    // A bind mount can share the home's device and still refuse the rename (EXDEV): then the
    // mount's own trash is tried; any other failure is final.
    if (last != EXDEV) return fail("the trash folder " + home + " cannot take it: " + ErrnoText(last));
  }

  const std::string top = TopDirOf(real, mountInfoPath);
  const std::string relative = top == "/" ? source.substr(1) : source.substr(top.size() + 1);
  const std::string uid = std::to_string(getuid());
  std::vector<std::string> candidates;
  if (IsSharedTrash(JoinPath(top, ".Trash"))) candidates.push_back(JoinPath(top, ".Trash/" + uid));
  candidates.push_back(JoinPath(top, ".Trash-" + uid));
  for (const std::string& trash : candidates) {
    last = OwnFolder(trash);
    if (last == 0) last = MoveInto(trash, source, relative, outcome);
    if (last == 0) return outcome;
  }
  return fail("no trash folder can be had on its file system (" + top + "): " + ErrnoText(last));
}

}  // namespace kestrel::platform
