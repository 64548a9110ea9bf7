// The first-run step of start-up, filled in by the help subsystem. Empty until it is.
// (The tray steps live in tray/tray_commands.cpp.)
#include "shell/frmMain.h"

namespace kestrel {

void frmMain::FirstRunStep() {}

}  // namespace kestrel
