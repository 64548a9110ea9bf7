// The start-up and shut-down steps that the tray and help subsystems fill in. Empty until they do.
#include "shell/frmMain.h"

namespace kestrel {

void frmMain::StartupTrayStep() {}
void frmMain::FirstRunStep() {}
void frmMain::ShutdownTrayStep() {}

}  // namespace kestrel
