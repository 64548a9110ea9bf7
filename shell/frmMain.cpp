#include "shell/frmMain.h"

#include "platform/window_toolkit.h"

namespace kestrel {

using namespace platform;

namespace {
// The main window's designed area below the menu bar, in twips.
constexpr float kClientWidth = 7260;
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
  picSplitter.SetVisible(false);
  picSplitter.SetBackColor(0x00C0C0C0);
  picSplitter.SetBorderStyle(0);
  File1.SetToolTipText("Choose a File to Compress or Expand");
  File1.SetWhatsThisHelpID(100);

  for (Control* hidden : std::initializer_list<Control*>{&txtDOSPath, &txtPATH, &txtLongPathName,
                                                         &txtShortPathName, &lstToCompress, &lstLongName,
                                                         &lstDOSName})
    hidden->SetVisible(false);

  mnuAdd.SetEnabled(false);
  mcontents.SetShortcut("F1");
  mwhatsthis.SetShortcut("Shift+F1");
  mnuPopUp2.SetVisible(false);
  mnuPopUp.SetVisible(false);

  WireEvents();
}

void frmMain::WireEvents() {
  Load = [this] { Form_Load(); };
  Unload = [this](int16_t& cancel) { Form_Unload(cancel); };
  mexit.Click = [this] { mexit_Click(); };
  cmdExit.Click = [this] { cmdExit_Click(); };
  Drive1.Change = [this] { Drive1_Change(); };
  Dir1.Change = [this] { Dir1_Change(); };
  Dir1.KeyPress = [this](int16_t& key) { Dir1_KeyPress(key); };
  File1.Click = [this] { File1_Click(); };
  mnuRefresh.Click = [this] { mnuRefresh_Click(); };
  mabout.Click = [this] { mabout_Click(); };
  Resize = [this] { Form_Resize(); };
  Paint = [this] { Form_Paint(); };
  imgSplitter.MouseDown = [this](int16_t b, int16_t s, float x, float y) { imgSplitter_MouseDown(b, s, x, y); };
  imgSplitter.MouseMove = [this](int16_t b, int16_t s, float x, float y) { imgSplitter_MouseMove(b, s, x, y); };
  imgSplitter.MouseUp = [this](int16_t b, int16_t s, float x, float y) { imgSplitter_MouseUp(b, s, x, y); };
  mnuHide.Click = [this] { mnuHide_Click(); };
  mnuShow.Click = [this] { mnuShow_Click(); };
  mnuRemove.Click = [this] { mnuRemove_Click(); };
  mnuAdd.Click = [this] { mnuAdd_Click(); };
  for (Menu* item : {&mPopUp_0, &mPopUp_1})
    item->Click = [this, item] {
      int16_t index = item->Index();
      mPopUp_Click(index);
    };
}

}  // namespace kestrel
