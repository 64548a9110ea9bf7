// The three browsing lists and the status line.
#include "errors/ErrorFrame.h"
#include "shell/browse_fallback.h"
#include "shell/frmMain.h"

namespace kestrel {

using namespace platform;

void frmMain::Drive1_Change() {
  lblStatus.SetCaption("");
  // When a fallback sets the drive, this handler can run again inside it; a failure is then shown
  // but starts no second fallback.
  browseFallback_.Run([&] { Dir1.SetPath(Drive1.Drive()); });
  browseFallback_.Run([&] { Dir1.SetFocus(); });
}

void frmMain::Dir1_Change() {
  lblStatus.SetCaption("");
  browseFallback_.Run([&] { File1.SetPath(Dir1.Path()); });
  // Each step has its own Run, so a failed path change, once shown, does not keep the refresh and
  // the focus from being tried.
  browseFallback_.Run([&] { File1.Refresh(); });
  browseFallback_.Run([&] { File1.SetFocus(); });
}

void frmMain::Dir1_KeyPress(int16_t& KeyAscii) {
  ErrorFrame frame("frmMainDir1_KeyPress");
  frame.step([&] { lblStatus.SetCaption(""); });
  // KeyAscii goes by reference: Enter comes back as 0.
  OpenHighlightedFolderOnEnter(frame, Dir1, KeyAscii);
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
