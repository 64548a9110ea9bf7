// The help commands. Empty until the help subsystem fills them in.
#include "shell/frmMain.h"

namespace kestrel {

void frmMain::mcontents_Click() {}
void frmMain::msearch_Click() {}
void frmMain::mwhatsthis_Click() {}
void frmMain::cmdWhatsThis_Click() {}

}  // namespace kestrel
