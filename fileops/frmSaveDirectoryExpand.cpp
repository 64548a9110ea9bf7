/*
 * Runs the folder and name dialog for Expand. Window set-up, list sync, drive changes and closing
 * go through the steps shared with the Compress dialog; the name box, its selection and the check
 * for an empty name are added here. Save fills both globals before it closes the dialog.
 */
#include "fileops/frmSaveDirectoryExpand.h"

#include "errors/ErrorFrame.h"
#include "fileops/save_in_hand_back.h"
#include "fileops/save_in_steps.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/window_toolkit.h"

namespace kestrel {

using namespace platform;

frmSaveDirectoryExpand::frmSaveDirectoryExpand(const frmMain& owner)
    : Form("frmSaveDirectoryExpand", 5160, 2550), owner_(owner) {
  MakeSaveInWindow(*this, Label1, Dir1, cmdSave, cmdCancel);
  Label2.SetCaption("Expand as:");

  Paint = [this] { Form_Paint(); };
  Drive1.Change = [this] { Drive1_Change(); };
  Dir1.KeyPress = [this](int16_t& key) { Dir1_KeyPress(key); };
  txtFileName.GotFocus = [this] { txtFileName_GotFocus(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

void frmSaveDirectoryExpand::Form_Paint() {
  ErrorFrame frame("frmSaveDirectoryExpandForm_Paint");
  SyncWithMainWindow(frame, owner_, Drive1, Dir1);
  // Comes after the sync because a drive change there runs FollowDrive, which gives the focus to
  // the folder list.
  frame.step([&] { txtFileName.SetFocus(); });
}

void frmSaveDirectoryExpand::Drive1_Change() { FollowDrive(browseFallback_, Drive1, Dir1); }

void frmSaveDirectoryExpand::Dir1_KeyPress(int16_t& KeyAscii) {
  ErrorFrame frame("frmSaveDirectoryExpandDir1_KeyPress");
  OpenHighlightedFolderOnEnter(frame, Dir1, KeyAscii);
}

void frmSaveDirectoryExpand::txtFileName_GotFocus() {
  ErrorFrame frame("frmSaveDirectoryExpandtxtFileName_GotFocus");
  frame.step([&] { txtFileName.SetSelStart(0); });
  // The selection is counted in characters, not bytes: a name with an accented letter has more
  // UTF-8 bytes than characters.
  frame.step([&] { txtFileName.SetSelLength(static_cast<int32_t>(CharCount(txtFileName.Text()))); });
}

void frmSaveDirectoryExpand::cmdSave_Click() {
  ErrorFrame frame("frmSaveDirectoryExpandcmdSave_Click");
  // Only a wholly empty text is refused; a single space passes. The early return leaves the dialog
  // open and both globals as they were, so the user can type a name and press Save again.
  if (frame.test([&] { return txtFileName.Text().empty(); })) {
    frame.step([&] { Svc().toolkit->MsgBox("Please Enter A Filename", mb::IconInformation, Svc().app.Title); });
    frame.step([&] { txtFileName.SetFocus(); });
    return;
  }
  HandBackFolder(frame, Dir1);
  frame.step([&] { gSaveFileName = txtFileName.Text(); });
  CloseSaveIn(frame, *this);
}

void frmSaveDirectoryExpand::cmdCancel_Click() {
  ErrorFrame frame("frmSaveDirectoryExpandcmdCancel_Click");
  CancelSaveIn(frame, *this);
}

}  // namespace kestrel
