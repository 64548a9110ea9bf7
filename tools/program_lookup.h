#pragma once
// How the script interpreter finds the program a command names, as a DOS shell does: in each
// folder in turn, NAME.com, then NAME.exe, then NAME.bat; the folders are the working folder, the
// interpreter's own folder, then each folder of PATH. A bare NAME (the Unix compress) never counts.
#include <optional>
#include <string>
#include <vector>

namespace kestrel::tools {

// The folders to look in, in order: workingFolder, ownFolder, then PATH's folders (empty entries
// left out; PATH may be null).
std::vector<std::string> ProgramSearchFolders(const std::string& workingFolder, const std::string& ownFolder,
                                              const char* path);

// The extensions tried in each folder, in order.
const std::vector<std::string>& ProgramExtensions();

// The first file found for name in folders, as a path (folder joined with the name as it is on
// disk). Names match without regard to letter case, as they would on a DOS disk; of several
// spellings in one folder the all-lower-case one wins, then the first in byte order. Only regular
// files (links to them included) whose name does not start with "." count.
std::optional<std::string> FindDosProgram(const std::string& name, const std::vector<std::string>& folders);

}  // namespace kestrel::tools
