#pragma once
// How the tools name their outputs when DESTINATION is a folder (-r): the "_" rule and its reverse.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/paths.h"
#include "platform/text.h"

namespace kestrel::tools {

// The last part of a path: what follows the last "/".
std::string BaseName(const std::string& path);
// Joining paths, lower case and the "_" rule are the platform's, shared with the program.
using platform::CompressedName;
using platform::JoinPath;
using platform::LowerAscii;

// The name a tool goes by: the last part of the path it was started under (argv[0]), so that the
// installed kestrel-compress says "kestrel-compress" and the build's compress.exe "compress.exe";
// fallback when that is empty.
std::string ToolName(const char* argv0, const std::string& fallback);
// The expand tool beside the compress tool named tool: "compress" in its name becomes "expand"
// and a final ".exe" goes (kestrel-compress: kestrel-expand; compress.exe: expand).
std::string ExpandToolFor(const std::string& tool);

// Whether c can end a restored file name: a printable ASCII character other than "/".
bool UsableLastChar(uint8_t c);
// The byte compress -r stores for name: its last character, when that is one usable byte.
std::optional<uint8_t> StorableLastChar(const std::string& name);

struct RestoredName {
  enum Problem { None, NotStored, NoUnderscore, UnusableChar } problem = None;
  std::string name;  // when problem is None
};
// The name expand -r gives: name's final "_" replaced by the stored character c (0: none stored).
// A character that is not usable, or a result of "." or "..", is refused.
RestoredName RestoreName(const std::string& name, uint8_t c);

}  // namespace kestrel::tools
