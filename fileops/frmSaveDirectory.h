#pragma once
// "Save In" for Compress: asks for a folder. The caller empties gSaveDirectory, sets the caption
// ("Compress To") and shows it modally; Save hands the open folder back in gSaveDirectory, Cancel,
// Esc and the close box leave it empty. When the window appears (and each time its exposure turns
// on again: restored, its workspace back) its lists go to the main window's drive and folder;
// pop-ups, boxes and other windows passing over it leave the user's navigation alone.
#include <cstdint>

#include "platform/browse_lists.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "shell/browse_fallback.h"

namespace kestrel {

class frmMain;

class frmSaveDirectory : public platform::Form {
 public:
  explicit frmSaveDirectory(const frmMain& owner);

  // In tab order.
  platform::Label Label1{*this, "Label1", nullptr, 105, 270, 660, 195};
  platform::DriveListBox Drive1{*this, "Drive1", nullptr, 885, 225, 2850, 315};
  platform::DirListBox Dir1{*this, "Dir1", nullptr, 120, 675, 3615, 1215};
  platform::CommandButton cmdSave{*this, "cmdSave", nullptr, 3945, 1050, 1125, 360};
  platform::CommandButton cmdCancel{*this, "cmdCancel", nullptr, 3945, 1560, 1125, 360};

  void Form_Paint();
  void Drive1_Change();
  // Enter opens the highlighted folder and goes no further: it does not press Save.
  void Dir1_KeyPress(int16_t& KeyAscii);
  void cmdSave_Click();
  void cmdCancel_Click();

 private:
  const frmMain& owner_;
  BrowseFallback browseFallback_{Drive1};
};

}  // namespace kestrel
