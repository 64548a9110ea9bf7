/*
 * Puts a simulated fault in front of two real services. Both doubles keep a reference to the real
 * service, which must outlive them, and compare what they are asked about with one root. Matching
 * requests are answered or failed here, and the others normally go through.
 */
#include "tests/support/fault_doubles.h"

#include <new>

#include "platform/paths.h"
#include "platform/run_time_error.h"

namespace kestrel::test {

using namespace platform;

DrivesWithUnreadyDrive::DrivesWithUnreadyDrive(Drives& real, std::string unreadyRoot)
    : real_(real), unready_(std::move(unreadyRoot)) {}

std::vector<DriveInfo> DrivesWithUnreadyDrive::List() {
  std::vector<DriveInfo> drives = real_.List();
  drives.push_back(DriveInfo{unready_, unready_});
  return drives;
}

std::string DrivesWithUnreadyDrive::DriveOf(const std::string& path) {
  return IsOnRoot(unready_, path) ? unready_ : real_.DriveOf(path);
}

std::string DrivesWithUnreadyDrive::CurrentFolder(const std::string& drive) {
  // allUnready acts only here; List and DriveOf keep answering.
  if (allUnready || drive == unready_) throw RunTimeError(err::DeviceUnavailable);
  return real_.CurrentFolder(drive);
}

void DrivesWithUnreadyDrive::SetCurrentFolder(const std::string& drive, const std::string& folder) {
  // A change on the unready drive is dropped without an error.
  if (drive != unready_) real_.SetCurrentFolder(drive, folder);
}

FilesWithUnreadyDrive::FilesWithUnreadyDrive(Files& real, std::string unreadyRoot)
    : real_(real), unready_(std::move(unreadyRoot)) {}

// Both listings call this first, so a failing folder never reaches the real service. outOfMemory
// takes precedence over failure.
void FilesWithUnreadyDrive::Check(const std::string& folder) const {
  if (!IsOnRoot(unready_, NormalizePath(folder))) return;
  if (outOfMemory) throw std::bad_alloc();
  throw RunTimeError(failure);
}

std::vector<std::string> FilesWithUnreadyDrive::SubFolders(const std::string& folder) {
  Check(folder);
  return real_.SubFolders(folder);
}

std::vector<std::string> FilesWithUnreadyDrive::FileNames(const std::string& folder) {
  Check(folder);
  return real_.FileNames(folder);
}

}  // namespace kestrel::test
