#pragma once
// The per-user folders of the XDG Base Directory standard, as every part of the program
// finds them. The standard says: "All paths set in these environment variables must be absolute.
// If an implementation encounters a relative path in any of these variables it should consider
// the path invalid and ignore it." So a relative $XDG_CONFIG_HOME counts as unset.
#include <string>

namespace kestrel::platform {

// The user's home: $HOME when it is an absolute path to a folder, else the home of the password
// database when that is one; the empty text when there is no usable home.
std::string UsableHome();

// $variable when it holds an absolute path, else the home joined with belowHome (".config" for
// XDG_CONFIG_HOME); the empty text when neither can be had.
std::string XdgFolder(const char* variable, const char* belowHome);

// A folder of this user's own below /tmp for what would go below the home when there is none:
// /tmp/NAME-UID, made mode 0700, when it is (or can be made) a real folder that this user owns and
// no one else may write; otherwise a fresh /tmp/NAME-UID-XXXXXX. The empty text when neither works.
std::string OwnTempFolder(const std::string& name);

}  // namespace kestrel::platform
