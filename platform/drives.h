#pragma once
// The drives a user works with: the mounted volumes, each with a current folder.
#include <string>
#include <vector>

namespace kestrel::platform {

struct DriveInfo {
  std::string root;   // mount point, normalized: "/", "/media/usb"
  std::string label;  // what the drive list shows
};

class Drives {
 public:
  virtual ~Drives() = default;
  // The root file system first, then the user-visible mounts; no pseudo file systems.
  virtual std::vector<DriveInfo> List() = 0;
  // The root of the listed drive that holds path (the deepest one); "/" when none else does.
  virtual std::string DriveOf(const std::string& path) = 0;
  // The drive's current folder: its root, except the drive holding the process's current folder,
  // or as set by SetCurrentFolder. Throws RunTimeError 68 when the drive cannot be read.
  virtual std::string CurrentFolder(const std::string& drive) = 0;
  virtual void SetCurrentFolder(const std::string& drive, const std::string& folder) = 0;
  // The user's home folder and the drive that holds it: the fallback when a drive cannot be read.
  virtual std::string HomeFolder() = 0;
};

}  // namespace kestrel::platform
