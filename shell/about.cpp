// Help > About: the About window, shown modally; the main window waits until it closes.
#include "errors/ErrorFrame.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"

namespace kestrel {

void frmMain::mabout_Click() {
  ErrorFrame frame("frmMainmabout_Click");
  frame.step([&] {
    // Made when shown and gone when closed: every showing loads it, and sets the version, again.
    frmSplash splash;
    splash.Show(1);
    platform::Unload(splash);
  });
}

}  // namespace kestrel
