#pragma once
// The shell's file operation on Linux: Delete with the undo flag asks the user in the shell's own box,
// then moves each path to the freedesktop trash and shows its own box for those that stay.
#include <string>
#include <vector>

#include "platform/file_operation.h"

namespace kestrel::platform {

constexpr const char kTrashBoxTitle[] = "Move to Trash";

// The confirmation: "Are you sure you want to send 'NAME' to the trash?" for one path (its name
// without the folder), "Are you sure you want to send these N items to the trash?" for several.
std::string TrashConfirmText(const std::vector<std::string>& paths);

struct TrashFailure {
  std::string path;
  std::string reason;
};
// The failure box's text, naming each file that stays where it was and why.
std::string TrashFailureText(const std::vector<TrashFailure>& failures);

class LinuxFileOperation : public FileOperation {
 public:
  // mountInfoPath: the mount table the trash reads to find a file's mount.
  explicit LinuxFileOperation(std::string mountInfoPath = "/proc/self/mountinfo");

  // Handles FO_DELETE with FOF_ALLOWUNDO (confirmation unless FOF_NOCONFIRMATION); any other request
  // changes nothing and says so in a box. The boxes go through the installed toolkit.
  int SHFileOperationA(SHFILEOPSTRUCT& request) override;

 private:
  std::string mountInfoPath_;
};

}  // namespace kestrel::platform
