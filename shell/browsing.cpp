// The three browsing lists and the status line.
#include "errors/ErrorFrame.h"
#include "platform/drives.h"
#include "platform/run_time_error.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "shell/browse_messages.h"
#include "shell/frmMain.h"

namespace kestrel {

using namespace platform;

void frmMain::BrowseStep(const std::function<void()>& step) {
  try {
    step();
    return;
  } catch (const RunTimeError& e) {
    Svc().toolkit->MsgBox(BrowseErrorText(e.Number(), e.Description()), mb::IconExclamation, Svc().app.Title);
  }
  // A failure inside a fallback already under way is left to that fallback: no second one.
  if (browseRecovering_) return;
  browseRecovering_ = true;
  try {
    Drives& drives = *Svc().drives;
    const std::string home = drives.HomeFolder();
    const std::string homeDrive = drives.DriveOf(home);
    drives.SetCurrentFolder(homeDrive, home);
    Drive1.SetDrive(homeDrive);  // moves the folder and file lists there when the drive changes
    step();                      // the failed step, once more
  } catch (const RunTimeError& e) {
    Svc().toolkit->MsgBox(BrowseErrorText(e.Number(), e.Description()), mb::IconExclamation, Svc().app.Title);
  }
  browseRecovering_ = false;
}

void frmMain::Drive1_Change() {
  lblStatus.SetCaption("");
  BrowseStep([&] { Dir1.SetPath(Drive1.Drive()); });
  BrowseStep([&] { Dir1.SetFocus(); });
}

void frmMain::Dir1_Change() {
  lblStatus.SetCaption("");
  BrowseStep([&] { File1.SetPath(Dir1.Path()); });
  BrowseStep([&] { File1.Refresh(); });
  BrowseStep([&] { File1.SetFocus(); });
}

void frmMain::Dir1_KeyPress(int16_t& KeyAscii) {
  ErrorFrame frame("frmMainDir1_KeyPress");
  frame.step([&] { lblStatus.SetCaption(""); });
  if (frame.test([&] { return KeyAscii == 13; })) {
    frame.step([&] { KeyAscii = 0; });
    frame.step([&] { Dir1.SetPath(Dir1.List(Dir1.ListIndex())); });
  }
}

void frmMain::File1_Click() {
  ErrorFrame frame("frmMainFile1_Click");
  frame.step([&] { lblStatus.SetCaption(""); });
}

void frmMain::mnuRefresh_Click() {
  ErrorFrame frame("frmMainmnuRefresh_Click");
  frame.step([&] { File1.Refresh(); });
}

}  // namespace kestrel
