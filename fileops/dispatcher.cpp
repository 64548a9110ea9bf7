// The file commands' dispatcher: clears the status line and runs the case its Index names, all under
// one error frame. 0 Compress, 1 Expand, 4 Delete, 5 Rename, 7 Properties; any other value (2, 3, 6,
// negative, above 7) selects nothing.
#include "errors/ErrorFrame.h"
#include "shell/frmMain.h"

namespace kestrel {

void frmMain::mPopUp2_Click(int16_t& Index) {
  ErrorFrame frame("frmMainmPopUp2_Click");
  frame.step([&] { lblStatus.SetCaption(""); });
  switch (Index) {
    case 0: CompressCase(frame); break;
    case 1: ExpandCase(frame); break;
    case 4: DeleteCase(frame); break;
    case 5: RenameCase(frame); break;
    case 7: PropertiesCase(frame); break;
    default: break;
  }
}

}  // namespace kestrel
