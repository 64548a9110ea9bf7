#pragma once
// One read of a folder: its visible subfolders and files, each sorted as the lists show them.
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::platform {

// What tells one state of a folder from another: a folder whose entries change gets a new
// modification time (to the file system's clock tick).
struct FolderStamp {
  uint64_t device = 0, inode = 0;
  int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FolderStamp&) const = default;
};

// The stamp of the folder at path, or nothing when it cannot be had.
bool StampOf(const std::string& path, FolderStamp& stamp);

struct FolderEntries {
  std::vector<std::string> folders;
  std::vector<std::string> files;  // regular files (links followed); no devices, pipes or sockets
  FolderStamp stamp;               // taken before the entries were read
};

// Reads the folder's entries; hidden names (a leading dot) are left out. d_type saves a stat for
// most entries; links and file systems that give no type are stat'ed (links followed), and a
// dangling link lists as nothing. Throws ErrorFromErrno's error.
FolderEntries ReadFolderEntries(const std::string& folder);

// Sorts names as the lists show them: letters without regard to case (ASCII), a name before the
// longer names it begins, then byte order.
void SortNames(std::vector<std::string>& names);

}  // namespace kestrel::platform
