// The hide, show and tray commands, and the tray steps of start-up and shut-down.
#include "errors/ErrorFrame.h"
#include "platform/services.h"
#include "platform/shell_tray.h"
#include "platform/window_procedure.h"
#include "platform/window_toolkit.h"
#include "shell/frmMain.h"
#include "shell/settings.h"
#include "tray/systray.h"
#include "tray/winproc.h"

namespace kestrel {

using namespace platform;

namespace {
// Hide is offered only while the icon can bring the window back: in the tray, and with a tray on
// the desktop to show the icon.
bool CanHide(bool inTray) { return inTray && Svc().tray->Available(); }
}  // namespace

void frmMain::mPopUp_Click(int16_t& Index) {
  ErrorFrame frame("frmMainmPopUp_Click");
  if (Index == 0) frame.step([&] { Hide(); });
  if (Index == 1) {
    frame.step([&] { Show(0); });
    frame.step([&] { RestoreIfMinimised(*this); });
    frame.step([&] { Svc().toolkit->BringBackModalWindow(*this); });
  }
}

void frmMain::mnuHide_Click() {
  ErrorFrame frame("frmMainmnuHide_Click");
  frame.step([&] {
    int16_t index = 0;
    mPopUp_Click(index);
  });
}

void frmMain::mnuShow_Click() {
  ErrorFrame frame("frmMainmnuShow_Click");
  frame.step([&] {
    int16_t index = 1;
    mPopUp_Click(index);
  });
}

void frmMain::mnuAdd_Click() {
  ErrorFrame frame("frmMainmnuAdd_Click");
  frame.step([&] { ShellTrayAdd(); });
  frame.step([&] { SubClass(HandleOf(*this)); });
  frame.step([&] { mnuRemove.SetEnabled(true); });
  frame.step([&] { mnuHide.SetEnabled(CanHide(true)); });
  frame.step([&] { mnuShow.SetEnabled(true); });
  frame.step([&] { mnuAdd.SetEnabled(false); });
  frame.step([&] { WriteSetting("SysTray", "1"); });
}

void frmMain::mnuRemove_Click() {
  ErrorFrame frame("frmMainmnuRemove_Click");
  frame.step([&] { ShellTrayRemove(); });
  frame.step([&] { UnSubClass(); });
  frame.step([&] { mnuRemove.SetEnabled(false); });
  frame.step([&] { mnuHide.SetEnabled(false); });
  frame.step([&] { mnuShow.SetEnabled(false); });
  frame.step([&] { mnuAdd.SetEnabled(true); });
  frame.step([&] { WriteSetting("SysTray", "0"); });
}

void frmMain::StartupTrayStep() {
  Svc().tray->OnAvailabilityChanged([this](bool available) { TrayAvailabilityChanged(available); });
  if (ReadIntegerSetting("SysTray", 1) == 1) {
    mnuHide.SetEnabled(CanHide(true));
    mnuShow.SetEnabled(true);
    mnuAdd.SetEnabled(false);
    mnuRemove.SetEnabled(true);
    ShellTrayAdd();
    SubClass(HandleOf(*this));
  } else {
    mnuHide.SetEnabled(false);
    mnuShow.SetEnabled(false);
    mnuAdd.SetEnabled(true);
    mnuRemove.SetEnabled(false);
  }
}

void frmMain::ShutdownTrayStep() {
  ErrorFrame frame("frmMainForm_Unload");
  frame.step([&] { Svc().tray->OnAvailabilityChanged(nullptr); });
  frame.step([&] { ShellTrayRemove(); });
  frame.step([&] { UnSubClass(); });
}

void frmMain::TrayAvailabilityChanged(bool available) {
  ErrorFrame frame("frmMainTrayAvailabilityChanged");
  const bool inTray = mnuRemove.Enabled();
  frame.step([&] { mnuHide.SetEnabled(inTray && available); });
  // The tray went away under a hidden window: nothing could bring it back, so it comes back now.
  if (frame.test([&] { return !available && IsLoaded() && !Visible(); })) frame.step([&] { Show(0); });
}

}  // namespace kestrel
