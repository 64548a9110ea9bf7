// Start-up, shut-down and the Exit commands of the main window.
#include "errors/ErrorFrame.h"
#include "platform/instance.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "shell/frmMain.h"
#include "shell/settings.h"

namespace kestrel {

using namespace platform;

void frmMain::Form_Load() {
  Services& s = Svc();
  if (s.instance->PrevInstance()) {
    // Hand over to the running copy. The new titles keep the search from finding this copy.
    const std::string title = s.app.Title;
    s.app.Title = "... duplicate instance.";
    SetCaption("... duplicate instance.");
    s.instance->AppActivate(title);
    // A file or folder named on the command line goes to the running copy in place of the key.
    if (s.app.StartPath.empty())
      s.instance->SendEnter();
    else
      s.instance->SendOpen(s.app.StartPath);
    s.toolkit->EndProgram();
    return;
  }
  SetLeft(ReadSingleSetting("MainLeft", 1000));
  SetTop(ReadSingleSetting("MainTop", 1000));
  StartupTrayStep();
  FirstRunStep();
  // Later copies and the command line may name a file or folder to open.
  s.instance->SetOpenHandler([this](const std::string& path) { OpenPath(path); });
  // Once the window is shown, so that the focus given to the file list reaches its window.
  if (!s.app.StartPath.empty())
    s.toolkit->Post([this, path = s.app.StartPath] {
      if (IsLoaded()) OpenPath(path);
    });
}

void frmMain::Form_Unload(int16_t& /*Cancel*/) {
  ErrorFrame frame("frmMainForm_Unload");
  if (frame.test([&] { return WindowState() != 1; })) {
    frame.step([&] { WriteSetting("MainLeft", SingleText(Left())); });
    frame.step([&] { WriteSetting("MainTop", SingleText(Top())); });
    frame.step([&] { WriteSetting("MainWidth", SingleText(Width())); });
    frame.step([&] { WriteSetting("MainHeight", SingleText(Height())); });
  }
  ShutdownTrayStep();
  Svc().instance->SetOpenHandler(nullptr);
}

void frmMain::mexit_Click() {
  ErrorFrame frame("frmMainmexit_Click");
  frame.step([&] { platform::Unload(*this); });
}

void frmMain::cmdExit_Click() {
  ErrorFrame frame("frmMaincmdExit_Click");
  frame.step([&] { lblStatus.SetCaption(""); });
  frame.step([&] { mexit_Click(); });
}

}  // namespace kestrel
