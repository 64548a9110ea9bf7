/*
 * Gives the main window its starting state and connects the toolkit's events to the form's
 * handlers. The controls are members, already built when the constructor body runs, so the body
 * can set their pictures, tips, help numbers and visibility in one go before it calls WireEvents.
 * From then on an event reaches its handler through a slot that holds a small lambda.
 */
#include "shell/frmMain.h"

#include "platform/window_toolkit.h"

namespace kestrel {

using namespace platform;

namespace {
// The main window's designed area below the menu bar, in twips.
constexpr float kClientWidth = 7260;
// At 96 dots per inch a pixel is 15 twips, which makes the area 484 by 228 pixels.
constexpr float kClientHeight = 3420;

void SetButton(CommandButton& b, const char* picture, const char* tip, int helpId) {
  b.SetPicture(picture);
  b.SetToolTipText(tip);
  b.SetWhatsThisHelpID(helpId);
}
}  // namespace

frmMain::frmMain() : Form("frmMain", kClientWidth, kClientHeight) {
  SetCaption("Kestrel");
  BorderStyle = border::FixedSingle;
  MinButton = false;
  MaxButton = false;
  Icon = "app";
  WindowFont = Font{"MS Sans Serif", 8.25f, true};

  fToolbar.SetWhatsThisHelpID(120);
  Drive1.SetToolTipText("The Source Drive");
  Drive1.SetWhatsThisHelpID(80);
  SetButton(cmdCompress, "compress", "Compress", 60);
  SetButton(cmdExpand, "expand", "Expand", 60);
  SetButton(cmdDelete, "delete", "Delete", 70);
  SetButton(cmdProperties, "properties", "Properties", 110);
  SetButton(cmdHelp, "help", "Help", 0);
  SetButton(cmdWhatsThis, "whatsthis", "What's This Help", 0);
  SetButton(cmdExit, "exit", "Exit", 0);

  fSource.SetCaption("Source Files");
  fSource.SetBorderStyle(0);
  Dir1.SetToolTipText("The Source Folder");
  Dir1.SetWhatsThisHelpID(90);
  imgSplitter.SetMousePointer(pointer::SizeWE);
  // The bar shows only during a drag: a press on the grip makes it visible and the release hides
  // it again.
  picSplitter.SetVisible(false);
  picSplitter.SetBackColor(0x00C0C0C0);
  picSplitter.SetBorderStyle(0);
  File1.SetToolTipText("Choose a File to Compress or Expand");
  File1.SetWhatsThisHelpID(100);

  // These carry names between the steps of the file operations and are not meant to be seen. They
  // are of two control types, so the list's element type has to be spelled out as Control*.
  for (Control* hidden : std::initializer_list<Control*>{&txtDOSPath, &txtPATH, &txtLongPathName,
                                                         &txtShortPathName, &lstToCompress, &lstLongName,
                                                         &lstDOSName})
    hidden->SetVisible(false);

  mnuAdd.SetEnabled(false);
  mcontents.SetShortcut("F1");
  mwhatsthis.SetShortcut("Shift+F1");
  // Hiding the top-level entry keeps the menu out of the menu bar; a right click in the file list
  // still opens mnuPopUp2 through PopupMenu.
  mnuPopUp2.SetVisible(false);
  mnuPopUp.SetVisible(false);

  // Last, so that an event raised by a setting above finds no handler of this form yet.
  WireEvents();
}

void frmMain::WireEvents() {
  // The lambdas hold this, so they are valid only while the form stays alive at the same address.
  Load = [this] { Form_Load(); };
  // cancel is a reference, so what the handler writes to it reaches the caller; the key handlers
  // below work the same way.
  Unload = [this](int16_t& cancel) { Form_Unload(cancel); };
  mexit.Click = [this] { mexit_Click(); };
  cmdExit.Click = [this] { cmdExit_Click(); };
  Drive1.Change = [this] { Drive1_Change(); };
  Dir1.Change = [this] { Dir1_Change(); };
  Dir1.KeyPress = [this](int16_t& key) { Dir1_KeyPress(key); };
  File1.Click = [this] { File1_Click(); };
  mnuRefresh.Click = [this] { mnuRefresh_Click(); };
  Resize = [this] { Form_Resize(); };
  Paint = [this] { Form_Paint(); };
  imgSplitter.MouseDown = [this](int16_t b, int16_t s, float x, float y) { imgSplitter_MouseDown(b, s, x, y); };
  imgSplitter.MouseMove = [this](int16_t b, int16_t s, float x, float y) { imgSplitter_MouseMove(b, s, x, y); };
  imgSplitter.MouseUp = [this](int16_t b, int16_t s, float x, float y) { imgSplitter_MouseUp(b, s, x, y); };

  // The command surfaces.
  cmdCompress.Click = [this] { cmdCompress_Click(); };
  cmdExpand.Click = [this] { cmdExpand_Click(); };
  cmdDelete.Click = [this] { cmdDelete_Click(); };
  cmdProperties.Click = [this] { cmdProperties_Click(); };
  cmdHelp.Click = [this] { cmdHelp_Click(); };
  cmdWhatsThis.Click = [this] { cmdWhatsThis_Click(); };
  mnuCompress.Click = [this] { mnuCompress_Click(); };
  mnuExpand.Click = [this] { mnuExpand_Click(); };
  mnuDelete.Click = [this] { mnuDelete_Click(); };
  mnuRename.Click = [this] { mnuRename_Click(); };
  mnuProperties.Click = [this] { mnuProperties_Click(); };
  File1.DblClick = [this] { File1_DblClick(); };
  File1.KeyPress = [this](int16_t& key) { File1_KeyPress(key); };
  File1.KeyDown = [this](int16_t& key, int16_t shift) { File1_KeyDown(key, shift); };
  OLEDragDrop = [this](const std::string& path) { Form_OLEDragDrop(path); };
  File1.MouseDown = [this](int16_t button, int16_t shift, float x, float y) { File1_MouseDown(button, shift, x, y); };
  mnuHide.Click = [this] { mnuHide_Click(); };
  mnuShow.Click = [this] { mnuShow_Click(); };
  mnuRemove.Click = [this] { mnuRemove_Click(); };
  mnuAdd.Click = [this] { mnuAdd_Click(); };
  mcontents.Click = [this] { mcontents_Click(); };
  msearch.Click = [this] { msearch_Click(); };
  mwhatsthis.Click = [this] { mwhatsthis_Click(); };
  mabout.Click = [this] { mabout_Click(); };
  // Each pop-up menu is a control array: one handler, given the chosen item's Index.
  for (Menu* item : mnuPopUp2.Items())
    item->Click = [this, item] {
      // item is captured by value because the loop variable is gone by the time of the click.
      // Index is the item's own number, not its place: Delete is declared fourth, at position 3,
      // yet passes 4, the dispatcher's code for it. The local copy gives the handler the reference
      // it takes.
      int16_t index = item->Index();
      mPopUp2_Click(index);
    };
  for (Menu* item : mnuPopUp.Items())
    item->Click = [this, item] {
      int16_t index = item->Index();
      mPopUp_Click(index);
    };
}

}  // namespace kestrel
