#pragma once
// The files service on Linux: POSIX directory reads, appends, a rename that never replaces, stat,
// /proc/self/exe, and the C library's locale for date and number texts.
//
// A folder is read once for both of its lists: SubFolders and FileNames read all of its entries
// and keep the kind not asked for, which the next call for that kind on the same folder takes,
// within 2 seconds and while the folder's modification time and identity are unchanged.
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/linux/folder_entries.h"

namespace kestrel::platform {

class LinuxFiles : public Files {
 public:
  // programFolder: where the program's own files are looked for; empty for the executable's folder.
  explicit LinuxFiles(std::string programFolder = {});

  std::vector<std::string> SubFolders(const std::string& folder) override;
  std::vector<std::string> FileNames(const std::string& folder) override;
  void AppendLine(const std::string& path, const std::string& text) override;
  int32_t OpenForOutput(const std::string& path) override;
  void WriteLine(int32_t handle, const std::string& text) override;
  void Close(int32_t handle) override;
  void RemoveFile(const std::string& path) override;
  std::unique_ptr<FileLock> LockFolder(const std::string& folder) override;
  void CheckReadable(const std::string& path) override;
  void CheckWritableFolder(const std::string& folder) override;
  void Rename(const std::string& oldPath, const std::string& newPath) override;
  int64_t FileLength(const std::string& path) override;
  int64_t FileDateTime(const std::string& path) override;
  std::string ProgramFolder() override;
  std::string WritableProgramFolder() override;
  std::string DateText() override;
  std::string GeneralDateText(int64_t time) override;
  std::string GroupedNumberText(int64_t value) override;

 private:
  struct Kept {
    std::string folder;
    bool folders;  // the kind kept
    FolderStamp stamp;
    std::chrono::steady_clock::time_point read;
    std::vector<std::string> names;
  };
  std::vector<std::string> Entries(const std::string& folder, bool folders);

  std::string programFolder_;
  std::optional<Kept> kept_;   // from the last read, for the other list
  std::set<int32_t> outputs_;  // the handles OpenForOutput gave out (their descriptors)
};

// $XDG_STATE_HOME/Kestrel, or ~/.local/state/Kestrel when it is unset or not absolute
// (xdg_folders.h); without a usable home, OwnTempFolder("kestrel-state").
std::string StateFolder();

}  // namespace kestrel::platform
