#pragma once
// Where the program's help file is: the help-file setting, the key "HelpFile" in "Settings".
#include <string>

namespace kestrel {

// The installed help file's name, beside the program: the setting's value when the key is missing.
inline constexpr const char* kInstalledHelpFile = "kestrel.qhc";

// The help file's path for a help-file setting: empty (no help) for an empty setting, the setting
// itself when it is an absolute path, otherwise the named file in programFolder.
std::string HelpFilePath(const std::string& setting, const std::string& programFolder);

// The help file's path from the settings store and the program's folder.
std::string HelpFileFromSettings();

}  // namespace kestrel
