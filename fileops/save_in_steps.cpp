/*
 * Carries out the steps both Save In dialogs share, working only on the controls passed in and on
 * gSaveDirectory. Save calls HandBackFolder and then CloseSaveIn; CancelSaveIn empties the folder
 * text and closes through the same CloseSaveIn.
 */
#include "fileops/save_in_steps.h"

#include "errors/ErrorFrame.h"
#include "fileops/save_in_hand_back.h"
#include "platform/paths.h"
#include "shell/browse_fallback.h"
#include "shell/frmMain.h"

namespace kestrel {

using namespace platform;

void MakeSaveInWindow(Form& dialog, Label& label, DirListBox& dir, CommandButton& save, CommandButton& cancel) {
  dialog.SetCaption("Save In");
  dialog.BorderStyle = border::FixedToolWindow;
  dialog.ControlBox = true;
  dialog.MinButton = false;
  dialog.MaxButton = false;
  dialog.ShowInTaskbar = false;
  dialog.CenterOnOwner = true;
  label.SetCaption("Save in:");
  dir.SetToolTipText("The Destination Folder");
  save.SetCaption("Sa&ve");
  save.SetDefault(true);
  cancel.SetCaption("&Cancel");
  cancel.SetCancel(true);
}

void SyncWithMainWindow(ErrorFrame& frame, const frmMain& owner, DriveListBox& drive, DirListBox& dir) {
  frame.step([&] { drive.SetDrive(owner.Drive1.Drive()); });
  // Set before the drive, this folder would be lost again when the drive change moves the list.
  frame.step([&] { dir.SetPath(owner.Dir1.Path()); });
}

void FollowDrive(BrowseFallback& fallback, DriveListBox& drive, DirListBox& dir) {
  fallback.Run([&] { dir.SetPath(drive.Drive()); });
  fallback.Run([&] { dir.SetFocus(); });
}

void HandBackFolder(ErrorFrame& frame, const DirListBox& dir) {
  // The separator also keeps the text from being empty, which ResolveDestination would take for a
  // cancelled dialog.
  frame.step([&] { gSaveDirectory = WithTrailingSeparator(dir.Path()); });
}

void CloseSaveIn(ErrorFrame& frame, Form& dialog) {
  frame.step([&] { platform::Unload(dialog); });
}

void CancelSaveIn(ErrorFrame& frame, Form& dialog) {
  // Emptied here too, so Cancel does not depend on what the text held before.
  frame.step([&] { gSaveDirectory.clear(); });
  CloseSaveIn(frame, dialog);
}

}  // namespace kestrel
