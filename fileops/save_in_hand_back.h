#pragma once
// What the Save In dialogs hand back to the command that showed them.
#include <string>

namespace kestrel {

// The folder chosen with Save, with one trailing separator; the empty text for a cancelled dialog.
// Every caller empties it before showing a dialog, so a dialog closed any other way reads as cancelled.
extern std::string gSaveDirectory;
// The name typed in the Expand To dialog, as typed; Cancel leaves it alone.
extern std::string gSaveFileName;

}  // namespace kestrel
