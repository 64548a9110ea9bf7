// Placeholders for Delete, Rename and Properties until they are built: they do nothing.
#include "shell/frmMain.h"

namespace kestrel {

void frmMain::DeleteCase(ErrorFrame& frame) { (void)frame; }
void frmMain::RenameCase(ErrorFrame& frame) { (void)frame; }
void frmMain::PropertiesCase(ErrorFrame& frame) { (void)frame; }

}  // namespace kestrel
