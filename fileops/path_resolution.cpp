// The selection check, the source collection and the destination resolution that Compress and
// Expand share. Folder texts end in exactly one separator, so a root folder never doubles it.
#include "errors/ErrorFrame.h"
#include "fileops/save_in_hand_back.h"
#include "fileops/short_form.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/frmMain.h"

namespace kestrel {

using namespace platform;

bool frmMain::SelectionCheck(ErrorFrame& frame) {
  if (frame.test([&] { return File1.ListIndex() < 0; })) return false;
  frame.step([&] { txtShortPathName.SetText(""); });
  frame.step([&] { txtLongPathName.SetText(""); });
  frame.step([&] { txtDOSPath.SetText(""); });
  frame.step([&] { txtPATH.SetText(""); });
  frame.step([&] { lstLongName.Clear(); });
  frame.step([&] { lstDOSName.Clear(); });
  frame.step([&] { lstToCompress.Clear(); });
  return true;
}

bool frmMain::CollectSources(ErrorFrame& frame) {
  int16_t n = 0;
  // The folder's short form with its separator ("/" alone when it has none).
  const std::string folderForm = WithTrailingSeparator(ShortForm(frame, Dir1.Path()));
  frame.step([&] { txtDOSPath.SetText(folderForm); });
  for (int32_t i = 0; i < File1.ListCount(); ++i) {
    if (!frame.test([&] { return File1.Selected(i); })) continue;
    std::string source;
    frame.step([&] { ++n; });
    frame.step([&] { source = JoinPath(Dir1.Path(), File1.List(i)); });
    frame.step([&] { lstToCompress.AddItem(source); });
    frame.step([&] { lstLongName.AddItem(File1.List(i)); });
    const std::string shortPath = ShortForm(frame, source);
    // What follows the folder's short form and its separator: in the root, the whole name.
    frame.step([&] { lstDOSName.AddItem(CharMid(shortPath, CharCount(folderForm))); });
  }
  if (frame.test([&] { return n == 0; })) return false;
  frame.step([&] { txtPATH.SetText(WithTrailingSeparator(File1.Path())); });
  return true;
}

bool frmMain::ResolveDestination(ErrorFrame& frame, std::string& D) {
  if (frame.test([&] { return gSaveDirectory.empty(); })) return false;
  frame.step([&] { txtLongPathName.SetText(gSaveDirectory); });
  frame.step([&] { gSaveDirectory.clear(); });
  D = ShortForm(frame, txtLongPathName.Text());
  if (frame.test([&] { return D.empty() || D.back() != '/'; })) frame.step([&] { D += '/'; });
  frame.step([&] { txtShortPathName.SetText(D); });
  return true;
}

}  // namespace kestrel
