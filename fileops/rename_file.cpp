// Rename: a new name from the input box, the rename in the folder list's folder, then the refreshed
// list with the same position selected. The files service never replaces an existing file, so a
// name that is taken fails into the error frame and both files stay as they were. A name holding
// "/" would move the file into another folder: it is refused with a box, and nothing changes.
#include "errors/ErrorFrame.h"
#include "fileops/rename_messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "shell/frmMain.h"

namespace kestrel {

using namespace platform;

void frmMain::RenameCase(ErrorFrame& frame) {
  if (frame.test([&] { return File1.ListIndex() < 0; })) return;
  std::string answer;
  frame.step([&] { answer = Svc().toolkit->InputBox("Enter New Filename", "File Rename", File1.List(File1.ListIndex())); });
  if (frame.test([&] { return answer.empty(); })) return;
  if (frame.test([&] { return answer.find('/') != std::string::npos; })) {
    frame.step([&] { Svc().toolkit->MsgBox(NameWithSeparatorMessage(answer), mb::IconExclamation, "Kestrel"); });
    return;
  }
  std::string newPath, oldPath;
  int32_t index = -1;
  frame.step([&] { newPath = JoinPath(Dir1.Path(), answer); });
  frame.step([&] { index = File1.ListIndex(); });
  frame.step([&] { oldPath = JoinPath(Dir1.Path(), File1.List(File1.ListIndex())); });
  frame.step([&] { Svc().files->Rename(oldPath, newPath); });
  frame.step([&] { File1.Refresh(); });
  frame.step([&] { File1.SetListIndex(index); });
}

}  // namespace kestrel
