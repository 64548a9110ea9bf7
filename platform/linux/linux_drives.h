#pragma once
// The drives service on Linux: the mounted volumes a user works with, from /proc/self/mountinfo.
#include <map>
#include <string>
#include <vector>

#include "platform/drives.h"

namespace kestrel::platform {

struct MountEntry {
  std::string mountPoint;
  std::string fsType;
};

// The mounts of a mountinfo text, mount points unescaped ("\040" is a space), in file order.
std::vector<MountEntry> ParseMountInfo(const std::string& text);

// The drives among the mounts: "/" first, then the user-visible mounts (below /media, /mnt,
// /run/media, and the one holding the home folder), sorted; no pseudo file systems, none twice.
std::vector<DriveInfo> SelectDrives(const std::vector<MountEntry>& mounts, const std::string& homeFolder);

class LinuxDrives : public Drives {
 public:
  // mountInfoPath: where the mount table is read; the process folder at construction is the
  // current folder of the drive that holds it.
  explicit LinuxDrives(std::string mountInfoPath = "/proc/self/mountinfo");

  std::vector<DriveInfo> List() override;
  std::string DriveOf(const std::string& path) override;
  std::string CurrentFolder(const std::string& drive) override;
  void SetCurrentFolder(const std::string& drive, const std::string& folder) override;
  std::string HomeFolder() override;

 private:
  std::string mountInfoPath_;
  std::vector<DriveInfo> drives_;
  std::map<std::string, std::string> currentFolders_;
};

}  // namespace kestrel::platform
