#pragma once
// Doubles for the one fault that cannot be had for real here: a drive that is listed but not ready.
// They wrap the real services and fail only for paths on the unready drive's root.
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/run_time_error.h"

namespace kestrel::test {

// The real drives plus one more drive at unreadyRoot, whose current folder cannot be had (68).
class DrivesWithUnreadyDrive : public platform::Drives {
 public:
  DrivesWithUnreadyDrive(platform::Drives& real, std::string unreadyRoot);
  std::vector<platform::DriveInfo> List() override;
  std::string DriveOf(const std::string& path) override;
  std::string CurrentFolder(const std::string& drive) override;
  void SetCurrentFolder(const std::string& drive, const std::string& folder) override;
  std::string HomeFolder() override { return real_.HomeFolder(); }

  // Makes every drive fail, the real ones included: nothing can be read any more.
  bool allUnready = false;

 private:
  platform::Drives& real_;
  std::string unready_;
};

// The real files service, except that folders on unreadyRoot cannot be read (71, or the number in
// failure), or, with outOfMemory, that reading them runs out of memory (std::bad_alloc).
class FilesWithUnreadyDrive : public platform::Files {
 public:
  bool outOfMemory = false;
  int32_t failure = platform::err::DiskNotReady;
  FilesWithUnreadyDrive(platform::Files& real, std::string unreadyRoot);
  std::vector<std::string> SubFolders(const std::string& folder) override;
  std::vector<std::string> FileNames(const std::string& folder) override;
  void AppendLine(const std::string& path, const std::string& text) override { real_.AppendLine(path, text); }
  int32_t OpenForOutput(const std::string& path) override { return real_.OpenForOutput(path); }
  void WriteLine(int32_t handle, const std::string& text) override { real_.WriteLine(handle, text); }
  void Close(int32_t handle) override { real_.Close(handle); }
  void RemoveFile(const std::string& path) override { real_.RemoveFile(path); }
  std::unique_ptr<platform::FileLock> LockFolder(const std::string& folder) override {
    return real_.LockFolder(folder);
  }
  void CheckReadable(const std::string& path) override { real_.CheckReadable(path); }
  void CheckWritableFolder(const std::string& folder) override { real_.CheckWritableFolder(folder); }
  void Rename(const std::string& oldPath, const std::string& newPath) override { real_.Rename(oldPath, newPath); }
  int64_t FileLength(const std::string& path) override { return real_.FileLength(path); }
  int64_t FileDateTime(const std::string& path) override { return real_.FileDateTime(path); }
  std::string ProgramFolder() override { return real_.ProgramFolder(); }
  std::string WritableProgramFolder() override { return real_.WritableProgramFolder(); }
  std::string DateText() override { return real_.DateText(); }
  std::string GeneralDateText(int64_t time) override { return real_.GeneralDateText(time); }
  std::string GroupedNumberText(int64_t value) override { return real_.GroupedNumberText(value); }

 private:
  void Check(const std::string& folder) const;
  platform::Files& real_;
  std::string unready_;
};

}  // namespace kestrel::test
