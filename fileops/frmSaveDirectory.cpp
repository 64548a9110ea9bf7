/*
 * Runs the folder dialog for Compress. The constructor sets up the window and routes its events to
 * the methods, which pass the dialog's own controls to the steps shared with the Expand dialog;
 * the chosen folder leaves through gSaveDirectory.
 */
#include "fileops/frmSaveDirectory.h"

#include "errors/ErrorFrame.h"
#include "fileops/save_in_steps.h"

namespace kestrel {

frmSaveDirectory::frmSaveDirectory(const frmMain& owner) : Form("frmSaveDirectory", 5160, 1995), owner_(owner) {
  MakeSaveInWindow(*this, Label1, Dir1, cmdSave, cmdCancel);

  // These handlers capture this, so the dialog must stay at one address for as long as they can
  // run.
  Paint = [this] { Form_Paint(); };
  Drive1.Change = [this] { Drive1_Change(); };
  Dir1.KeyPress = [this](int16_t& key) { Dir1_KeyPress(key); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmSaveDirectory::Form_Paint() {
  ErrorFrame frame("frmSaveDirectoryForm_Paint");
  SyncWithMainWindow(frame, owner_, Drive1, Dir1);
}

void frmSaveDirectory::Drive1_Change() { FollowDrive(browseFallback_, Drive1, Dir1); }

void frmSaveDirectory::Dir1_KeyPress(int16_t& KeyAscii) {
  ErrorFrame frame("frmSaveDirectoryDir1_KeyPress");
  OpenHighlightedFolderOnEnter(frame, Dir1, KeyAscii);
}

void frmSaveDirectory::cmdSave_Click() {
  ErrorFrame frame("frmSaveDirectorycmdSave_Click");
  // The folder is read before the dialog that owns the list is unloaded.
  HandBackFolder(frame, Dir1);
  CloseSaveIn(frame, *this);
}

void frmSaveDirectory::cmdCancel_Click() {
  ErrorFrame frame("frmSaveDirectorycmdCancel_Click");
  CancelSaveIn(frame, *this);
}

}  // namespace kestrel
