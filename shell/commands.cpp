// The command surfaces: toolbar buttons, File menu items, the file list's double click, Enter and
// right click. Routed by the command surfaces' owner.
#include "shell/frmMain.h"

namespace kestrel {

void frmMain::cmdCompress_Click() {}
void frmMain::cmdExpand_Click() {}
void frmMain::cmdDelete_Click() {}
void frmMain::cmdProperties_Click() {}
void frmMain::cmdHelp_Click() {}
void frmMain::cmdWhatsThis_Click() {}
void frmMain::mnuCompress_Click() {}
void frmMain::mnuExpand_Click() {}
void frmMain::mnuDelete_Click() {}
void frmMain::mnuRename_Click() {}
void frmMain::mnuProperties_Click() {}
void frmMain::File1_DblClick() {}
void frmMain::File1_KeyPress(int16_t& KeyAscii) { (void)KeyAscii; }
void frmMain::File1_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
  (void)Button, (void)Shift, (void)X, (void)Y;
}

}  // namespace kestrel
