// Delete: the selected files go to the shell's file operation with the undo flag, which asks the user
// and moves them to the trash; the shell shows its own errors. The file list is refreshed in any case.
#include "errors/ErrorFrame.h"
#include "platform/file_operation.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "shell/frmMain.h"

namespace kestrel {

using namespace platform;

void frmMain::DeleteCase(ErrorFrame& frame) {
  if (frame.test([&] { return File1.ListIndex() < 0; })) return;
  frame.step([&] { lOperation = shellop::FO_DELETE; });
  std::string folder;
  frame.step([&] { folder = Dir1.Path(); });
  std::vector<std::string> sFileArray;
  for (int32_t i = 0; i < File1.ListCount(); ++i) {
    if (!frame.test([&] { return File1.Selected(i); })) continue;
    frame.step([&] { sFileArray.push_back(JoinPath(folder, File1.List(i))); });
  }
  if (frame.test([&] { return sFileArray.empty(); })) return;
  std::string sDestination;
  frame.step([&] { ShellDelete(sFileArray, sDestination); });
  frame.step([&] { File1.Refresh(); });
}

void frmMain::ShellDelete(std::vector<std::string>& sFileArray, std::string& sDestination) {
  ErrorFrame frame("frmMainShellDelete");
  std::string pFrom;
  frame.step([&] { pFrom = PathListText(sFileArray); });
  frame.step([&] { lFlags = BuildFlags(); });
  SHFILEOPSTRUCT request;
  frame.step([&] {
    request.wFunc = static_cast<uint32_t>(lOperation);
    request.pFrom = pFrom;
    request.pTo = sDestination + '\0';
    request.fFlags = static_cast<uint16_t>(lFlags);
  });
  frame.step([&] { Svc().fileOperation->SHFileOperationA(request); });  // its result is not looked at
}

int32_t frmMain::BuildFlags() {
  ErrorFrame frame("frmMainBuildFlags");
  int32_t flags = 0;
  frame.step([&] { flags = shellop::FOF_ALLOWUNDO; });
  return flags;
}

}  // namespace kestrel
