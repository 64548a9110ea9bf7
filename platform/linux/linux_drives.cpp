/*
 * Turns the kernel's mount table into a short list of drives and remembers a current folder for
 * each. The table is parsed into entries, then filtered down to the root, the home folder's mount
 * and mounts below the user mount areas. The result is kept in drives_, where paths are matched to
 * the deepest root holding them, so a mount made later goes unnoticed until List runs again.
 */
#include "platform/linux/linux_drives.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/paths.h"
#include "platform/run_time_error.h"

namespace kestrel::platform {
namespace {

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The mount table writes a space in a path as \040: 0 * 64 + 4 * 8 + 0 = 32. A backslash
    // without three digits after it is kept as it stands.
    if (s[i] == '\\' && i + 3 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isdigit(static_cast<unsigned char>(s[i + 2])) && std::isdigit(static_cast<unsigned char>(s[i + 3]))) {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool IsPseudo(const std::string& type) {
  static const std::set<std::string> pseudo = {
      "proc",    "sysfs",     "devtmpfs", "devpts",   "cgroup",  "cgroup2",    "securityfs", "debugfs",
      "tracefs", "configfs",  "fusectl",  "mqueue",   "hugetlbfs", "pstore",   "bpf",        "autofs",
      "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs", "ramfs",  "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal"};
  return pseudo.count(type) > 0;
}

bool UnderUserMountArea(const std::string& point) {
  // The area itself does not count, only a mount point below it: /media/usb does, /media does not.
  for (const char* area : {"/media", "/mnt", "/run/media"})
    if (point != area && IsOnRoot(area, point)) return true;
  return false;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string ProcessFolder() {
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  return ec ? std::string() : NormalizePath(cwd.string());
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(const std::string& text) {
  // One mount a line: "id parent major:minor root mount-point options [optional...] - type source ...".
  std::vector<MountEntry> mounts;
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    std::vector<std::string_view> f;
    for (std::size_t i = 0; i < line.size();) {
      while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      std::size_t j = i;
      while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
      if (j > i) f.push_back(line.substr(i, j - i));
      i = j;
    }
    // Optional fields vary in number, so the type is found from the lone dash: "36 35 98:0 /
    // /mnt/usb rw shared:1 - ext4 /dev/sdb1 rw" gives f[4] = /mnt/usb and type ext4.
    auto dash = std::find(f.begin(), f.end(), "-");
    if (f.size() < 5 || dash == f.end() || dash + 1 == f.end()) continue;
    // Unescaped only after the split, or a space in the mount point would break it into two
    // fields.
    mounts.push_back(MountEntry{NormalizePath(Unescape(std::string(f[4]))), std::string(*(dash + 1))});
  }
  return mounts;
}

std::vector<DriveInfo> SelectDrives(const std::vector<MountEntry>& mounts, const std::string& homeFolder) {
  // The home folder's mount: the deepest real mount that holds it.
  std::string homeMount = "/";
  for (const auto& m : mounts)
    if (!IsPseudo(m.fsType) && !m.mountPoint.empty() && IsOnRoot(m.mountPoint, homeFolder) &&
        m.mountPoint.size() > homeMount.size())
      homeMount = m.mountPoint;

  // The set sorts the points and folds repeats, as when one mount covers another at the same
  // place.
  std::set<std::string> points;
  for (const auto& m : mounts) {
    if (m.mountPoint.empty() || m.mountPoint == "/" || IsPseudo(m.fsType)) continue;
    if (UnderUserMountArea(m.mountPoint) || m.mountPoint == homeMount) points.insert(m.mountPoint);
  }
  std::vector<DriveInfo> drives{DriveInfo{"/", "/"}};
  for (const auto& p : points) drives.push_back(DriveInfo{p, p});
  return drives;
}

LinuxDrives::LinuxDrives(std::string mountInfoPath) : mountInfoPath_(std::move(mountInfoPath)) {
  // The list must be filled before DriveOf is called below, which searches drives_.
  drives_ = List();
  std::string cwd = ProcessFolder();
  if (!cwd.empty()) currentFolders_[DriveOf(cwd)] = cwd;
}

std::vector<DriveInfo> LinuxDrives::List() {
  drives_ = SelectDrives(ParseMountInfo(ReadFile(mountInfoPath_)), HomeFolder());
  return drives_;
}

std::string LinuxDrives::DriveOf(const std::string& path) {
  std::string best = "/";
  for (const auto& d : drives_)
    if (IsOnRoot(d.root, path) && d.root.size() > best.size()) best = d.root;
  return best;
}

std::string LinuxDrives::CurrentFolder(const std::string& drive) {
  struct stat st;
  // Checked at each call, since a drive can be unmounted or become unreadable after it was listed.
  if (stat(drive.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || access(drive.c_str(), R_OK | X_OK) != 0)
    throw RunTimeError(err::DeviceUnavailable);
  auto it = currentFolders_.find(drive);
  // A drive with no remembered folder starts at its root.
  return it == currentFolders_.end() ? drive : it->second;
}

void LinuxDrives::SetCurrentFolder(const std::string& drive, const std::string& folder) {
  currentFolders_[drive] = folder;
}

std::string LinuxDrives::HomeFolder() {
  const char* home = std::getenv("HOME");
  // A relative or unset HOME is passed over for the user's password entry, then for the root.
  if (home && home[0] == '/') return NormalizePath(home);
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return NormalizePath(pw->pw_dir);
  return "/";
}

}  // namespace kestrel::platform
