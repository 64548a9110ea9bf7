// Placeholder for the Compress case until compression through the outside compressor is built:
// it does nothing.
#include "shell/frmMain.h"

namespace kestrel {

void frmMain::CompressCase(ErrorFrame& frame) { (void)frame; }

}  // namespace kestrel
