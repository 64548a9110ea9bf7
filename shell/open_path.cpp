// Opening a file or folder named from outside the window: on the command line, by a later copy, or
// dropped from the desktop.
#include <string>

#include "errors/ErrorFrame.h"
#include "platform/paths.h"
#include "shell/frmMain.h"

namespace kestrel {

using namespace platform;

void frmMain::OpenPath(const std::string& path) {
  ErrorFrame frame("frmMainOpenPath");
  // A folder text ends in "/"; a file's is its folder, "/" and its name.
  const bool isFolder = path.ends_with('/');
  const std::string target = NormalizePath(path);
  if (target.empty()) return;
  const std::string folder = isFolder ? target : NormalizePath(target.substr(0, target.rfind('/') + 1));
  const std::string name = isFolder ? std::string() : LastElement(target);
  // The drive first, whose change moves the folder list, then the folder, whose change moves the
  // file list.
  frame.step([&] { Drive1.SetDrive(folder); });
  frame.step([&] { Dir1.SetPath(folder); });
  // A folder that could not be opened leaves the lists where they were: nothing there is selected.
  if (File1.Path() != folder) return;
  // The folder may be the one already shown, and the file new in it.
  frame.step([&] { File1.Refresh(); });
  if (!name.empty()) {
    frame.step([&] {
      for (int32_t i = 0; i < File1.ListCount(); ++i)
        if (File1.List(i) == name) return File1.SetListIndex(i);
    });
  }
  frame.step([&] { File1.SetFocus(); });
}

void frmMain::Form_OLEDragDrop(const std::string& path) { OpenPath(path); }

}  // namespace kestrel
