// Properties: the file's last modification time and its true length (64-bit, so files of 2 GiB and
// more show their size) in an information box titled with the file's name.
#include "fileops/file_properties.h"

#include "errors/ErrorFrame.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "shell/frmMain.h"

namespace kestrel {

using namespace platform;

std::string PropertiesText(const std::string& modified, const std::string& groupedLength) {
  return "Last Modified: " + modified + "\n" + "File Size: " + groupedLength + " bytes";
}

void frmMain::PropertiesCase(ErrorFrame& frame) {
  if (frame.test([&] { return File1.ListIndex() == -1; })) return;
  std::string path;
  frame.step([&] { path = JoinPath(File1.Path(), File1.List(File1.ListIndex())); });
  frame.step([&] {
    Files& files = *Svc().files;
    const std::string text =
        PropertiesText(files.GeneralDateText(files.FileDateTime(path)), files.GroupedNumberText(files.FileLength(path)));
    Svc().toolkit->MsgBox(text, mb::IconInformation, File1.List(File1.ListIndex()));
  });
}

}  // namespace kestrel
