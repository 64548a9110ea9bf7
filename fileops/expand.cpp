// Expand: the Expand To dialog with the proposed name, then an expanding copy through the LZ layer.
// The LZ layer writes the whole result to a temporary file first and puts it in place only after a
// whole copy, so a failed or interrupted expansion leaves no partial file and an existing
// destination untouched; an existing destination then keeps its identity, and a destination that
// is the source itself replaces it only once the source has been read whole.
#include <optional>

#include "errors/ErrorFrame.h"
#include "fileops/frmSaveDirectoryExpand.h"
#include "fileops/propose_expanded_name.h"
#include "fileops/save_in_hand_back.h"
#include "platform/lz.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "shell/frmMain.h"

namespace kestrel {

using namespace platform;

void frmMain::ExpandCase(ErrorFrame& frame) {
  if (!SelectionCheck(frame)) return;
  if (!CollectSources(frame)) return;
  frame.step([&] { gSaveDirectory.clear(); });
  frame.step([&] { gSaveFileName.clear(); });
  std::optional<frmSaveDirectoryExpand> dialog;
  frame.step([&] {
    if (!dialog) dialog.emplace(*this);
    dialog->SetCaption("Expand To");
  });
  frame.step([&] {
    // A KWAJ file may store its original name: then that is proposed, else the table's name.
    if (dialog)
      dialog->txtFileName.SetText(ProposeExpandedName(lstLongName.List(0), LZStoredName(lstToCompress.List(0))));
  });
  frame.step([&] {
    if (dialog) dialog->Show(1);
  });
  std::string D;
  if (!ResolveDestination(frame, D)) return;
  frame.step([&] { Svc().toolkit->SetMousePointer(pointer::Hourglass); });
  for (int16_t j = 0; j < lstToCompress.ListCount(); ++j) {
    std::string source, destination;
    OFSTRUCT record;
    int32_t in = LZERROR_BADINHANDLE, out = LZERROR_BADOUTHANDLE;
    int64_t copied = LZERROR_BADINHANDLE;
    frame.step([&] { source = lstToCompress.List(j); });
    frame.step([&] { destination = txtLongPathName.Text() + gSaveFileName; });
    frame.step([&] { in = LZOpenFileA(source, record, OF_READ); });
    frame.step([&] { out = LZOpenFileA(destination, record, OF_CREATE); });
    frame.step([&] { copied = LZCopy(in, out); });  // negative too when either did not open
    frame.step([&] {
      LZClose(in);
      LZClose(out);
    });
    frame.step([&] { lblStatus.SetCaption(copied >= 0 ? "Expansion Completed" : "Expansion Failed"); });
  }
  frame.step([&] { Svc().toolkit->SetMousePointer(pointer::Default); });
  frame.step([&] { File1.Refresh(); });
}

}  // namespace kestrel
