// The hide, show and tray commands. Empty until the tray subsystem fills them in.
#include "shell/frmMain.h"

namespace kestrel {

void frmMain::mnuHide_Click() {}
void frmMain::mnuShow_Click() {}
void frmMain::mnuAdd_Click() {}
void frmMain::mnuRemove_Click() {}
void frmMain::mPopUp_Click(int16_t& Index) { (void)Index; }

}  // namespace kestrel
