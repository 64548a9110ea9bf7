#pragma once
// What the two Save In dialogs do alike: their window, the sync with the main window, the drive
// change, the folder hand-back and Cancel.
#include "platform/browse_lists.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace kestrel {

class BrowseFallback;
class ErrorFrame;
class frmMain;

// A fixed-size tool window out of the taskbar, centred on its owner, captioned "Save In", with the
// label "Save in:", Save ("Sa&ve", the default button) and Cancel ("&Cancel", the cancel button).
// The folder list, which has no label, carries its name as a tooltip for screen readers.
void MakeSaveInWindow(platform::Form& dialog, platform::Label& label, platform::DirListBox& dir,
                      platform::CommandButton& save,
                      platform::CommandButton& cancel);

// The drive and folder lists go to the main window's drive and folder (Form_Paint: the window's
// exposure turned on): the drive first, whose change moves the folder list to that drive's current
// folder, then the folder. Two steps of frame.
void SyncWithMainWindow(ErrorFrame& frame, const frmMain& owner, platform::DriveListBox& drive,
                        platform::DirListBox& dir);

// Drive1_Change: the folder list opens the drive's current folder and takes the focus, each step
// under the drive fallback.
void FollowDrive(BrowseFallback& fallback, platform::DriveListBox& drive, platform::DirListBox& dir);

// gSaveDirectory = the open folder with one trailing separator ("/" for the root). One step.
void HandBackFolder(ErrorFrame& frame, const platform::DirListBox& dir);

// Closes the dialog (unloading it) as one step.
void CloseSaveIn(ErrorFrame& frame, platform::Form& dialog);

// Cancel: gSaveDirectory emptied, the dialog closed. Two steps.
void CancelSaveIn(ErrorFrame& frame, platform::Form& dialog);

}  // namespace kestrel
