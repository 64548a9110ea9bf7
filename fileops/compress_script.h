#pragma once
// The compression script's text and the checks on what it must carry, as pure functions.
#include <string>
#include <vector>

#include "platform/text.h"

namespace kestrel {

// The script's name, in the folder where the program writes its own files.
inline constexpr const char* kScriptName = "_tempcom.bat";
// The launcher beside the program and the compressor it runs.
inline constexpr const char* kLauncherName = "kestrel.pif";
inline constexpr const char* kCompressorName = "compress.exe";

// The compressed form of a name (QUARTE~1.DOC gives QUARTE~1.DO_): the platform's rule, which the
// compressor's own -r naming shares.
using platform::CompressedName;

// The script's lines, without line ends: one compress line per file ("compress", the source's
// folder and short name, the destination folder D and the compressed short name), then one rename
// line per file (the compressed short path, then the compressed long name in double quotes), then
// "del _tempcom.bat". dosPath and D end in a separator; dosNames and longNames run in parallel.
std::vector<std::string> CompressScriptLines(const std::string& dosPath, const std::vector<std::string>& dosNames,
                                             const std::vector<std::string>& longNames, const std::string& D);

// Whether a long name can stand between the double quotes of a rename line: no double quote and no
// control character (below 32, or 127), since the line could not be read back as the same name.
bool FitsRenameLine(const std::string& longName);

}  // namespace kestrel
