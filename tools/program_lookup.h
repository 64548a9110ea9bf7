#pragma once
// How the script interpreter finds the compressor, in the places and by the rule by which the
// program checks for it before it writes a script: the file compress.exe, in any letter case, in
// the interpreter's own folder (the program's folder, where the launcher names it), then in each
// folder of PATH. Nothing else counts: no other extension (a planted compress.com or compress.bat),
// no bare name (the Unix compress), nothing in the working folder.
#include <optional>
#include <string>
#include <vector>

namespace kestrel::tools {

// The file the script's "compress" command runs.
inline constexpr const char* kCompressorFile = "compress.exe";

// The folders to look in, in order: ownFolder, then PATH's folders (empty entries left out; PATH
// may be null).
std::vector<std::string> ProgramSearchFolders(const std::string& ownFolder, const char* path);

// The first file named fileName (lower case) in folders, as a path (folder joined with the name as
// it is on disk). Names match without regard to letter case, as the program's check matches them;
// of several spellings in one folder the all-lower-case one wins, then the first in byte order.
// Only regular files (links to them included) whose name does not start with "." count.
std::optional<std::string> FindProgram(const std::string& fileName, const std::vector<std::string>& folders);

}  // namespace kestrel::tools
