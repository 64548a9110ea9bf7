// The file commands' dispatcher. Routes nothing yet: the file operations fill it in.
#include "shell/frmMain.h"

namespace kestrel {

void frmMain::mPopUp2_Click(int16_t& Index) { (void)Index; }

}  // namespace kestrel
