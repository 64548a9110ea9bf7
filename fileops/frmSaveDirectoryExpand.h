#pragma once
// "Save In" for Expand: asks for a folder and the expanded file's name. The caller empties
// gSaveDirectory and gSaveFileName, sets the caption ("Expand To"), writes the proposed name into
// txtFileName and shows it modally. Save refuses an empty name ("Please Enter A Filename"), else
// hands back the open folder in gSaveDirectory and the name as typed in gSaveFileName; Cancel, Esc
// and the close box leave gSaveDirectory empty. When the window appears (and each time its exposure
// turns on again: restored, its workspace back) its lists go to the main window's drive and folder
// and the focus to the name, all of it selected; pop-ups, boxes and other windows passing over it
// leave the user's navigation alone. The name is the box's text however it was set (typed, pasted,
// or through the accessibility interface).
#include <cstdint>

#include "platform/browse_lists.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "shell/browse_fallback.h"

namespace kestrel {

class frmMain;

class frmSaveDirectoryExpand : public platform::Form {
 public:
  explicit frmSaveDirectoryExpand(const frmMain& owner);

  // The labels, then the rest in tab order.
  platform::Label Label1{*this, "Label1", nullptr, 105, 270, 660, 195};
  platform::Label Label2{*this, "Label2", nullptr, 150, 2175, 1065, 210};
  platform::TextBox txtFileName{*this, "txtFileName", nullptr, 1260, 2130, 2475, 270};
  platform::DriveListBox Drive1{*this, "Drive1", nullptr, 885, 225, 2850, 315};
  platform::DirListBox Dir1{*this, "Dir1", nullptr, 120, 675, 3615, 1215};
  platform::CommandButton cmdSave{*this, "cmdSave", nullptr, 3945, 1545, 1125, 360};
  platform::CommandButton cmdCancel{*this, "cmdCancel", nullptr, 3945, 2055, 1125, 360};

  void Form_Paint();
  void Drive1_Change();
  // Enter opens the highlighted folder and goes no further: it does not press Save.
  void Dir1_KeyPress(int16_t& KeyAscii);
  void txtFileName_GotFocus();
  void cmdSave_Click();
  void cmdCancel_Click();

 private:
  const frmMain& owner_;
  BrowseFallback browseFallback_{Drive1};
};

}  // namespace kestrel
