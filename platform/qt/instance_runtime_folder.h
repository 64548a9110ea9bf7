#pragma once
// Where a copy of the program keeps its lock file and socket: a folder only this user can use.
#include <string>

namespace kestrel::platform {

// $XDG_RUNTIME_DIR when it is an absolute path to a folder of this user that no one else may write;
// otherwise /tmp/<app>-runtime-<uid>, made with mode 0700 when missing. An existing fallback folder is
// used only when it is a real folder (no link) of this user with no access for group or others.
// Returns the empty text when no such folder can be had.
std::string InstanceRuntimeFolder(const std::string& app);

}  // namespace kestrel::platform
