/*
 * Carries out a shell-style delete request by sending its paths to the freedesktop trash. The user
 * is asked once for the whole list, then the paths are tried one after another, and those that
 * stay are gathered for a single closing box. The result is kDone, kAborted when the user
 * declines, or kFailed when the request is of another kind or at least one path stayed.
 */
#include "platform/linux/linux_file_operation.h"

#include "platform/linux/freedesktop_trash.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"

namespace kestrel::platform {
namespace {

constexpr int kDone = 0;
constexpr int kAborted = 1;
constexpr int kFailed = 2;

// Closing slashes are dropped first, so "/home/a/docs/" gives "docs" and not an empty name; a path
// without a slash comes back whole.
std::string NameOf(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

}  // namespace

std::string TrashConfirmText(const std::vector<std::string>& paths) {
  if (paths.size() == 1) return "Are you sure you want to send '" + NameOf(paths.front()) + "' to the trash?";
  return "Are you sure you want to send these " + std::to_string(paths.size()) + " items to the trash?";
}

std::string TrashFailureText(const std::vector<TrashFailure>& failures) {
  if (failures.size() == 1)
    return "'" + NameOf(failures.front().path) + "' cannot be moved to the trash: " + failures.front().reason +
           ".\nThe file stays where it was.";
  std::string text = std::to_string(failures.size()) + " files cannot be moved to the trash and stay where they were:";
  for (const TrashFailure& f : failures) text += "\n'" + NameOf(f.path) + "': " + f.reason + ".";
  return text;
}

LinuxFileOperation::LinuxFileOperation(std::string mountInfoPath) : mountInfoPath_(std::move(mountInfoPath)) {}

int LinuxFileOperation::SHFileOperationA(SHFILEOPSTRUCT& request) {
  Toolkit& toolkit = *Svc().toolkit;
  // A delete without FOF_ALLOWUNDO is turned away as well, so nothing is erased for good through
  // this call.
  if (request.wFunc != shellop::FO_DELETE || (request.fFlags & shellop::FOF_ALLOWUNDO) == 0) {
    toolkit.MsgBox("Only moving files to the trash is available here; nothing was changed.", mb::IconError,
                   kTrashBoxTitle);
    return kFailed;
  }
  const std::vector<std::string> paths = PathsOfListText(request.pFrom);
  if (paths.empty()) return kDone;
  if ((request.fFlags & shellop::FOF_NOCONFIRMATION) == 0 &&
      toolkit.MsgBox(TrashConfirmText(paths), mb::YesNo | mb::IconQuestion | mb::EscapeAnswersNo, kTrashBoxTitle) !=
          mb::Yes) {
    // Set only when the user declines; paths that fail to move are told by kFailed alone.
    request.fAnyOperationsAborted = 1;
    return kAborted;
  }
  std::vector<TrashFailure> failures;
  for (const std::string& path : paths) {
    TrashOutcome outcome = MoveToTrash(path, mountInfoPath_);
    // One refusal does not end the loop: with three paths and the second refused, the first and
    // third are still moved.
    if (!outcome.moved) failures.push_back(TrashFailure{path, outcome.reason});
  }
  if (failures.empty()) return kDone;
  toolkit.MsgBox(TrashFailureText(failures), mb::IconError, kTrashBoxTitle);
  return kFailed;
}

}  // namespace kestrel::platform
