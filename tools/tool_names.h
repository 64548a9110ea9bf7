#pragma once
// How the tools name their outputs when DESTINATION is a folder (-r): the "_" rule and its reverse.
#include <cstdint>
#include <optional>
#include <string>

namespace kestrel::tools {

// The last part of a path: what follows the last "/".
std::string BaseName(const std::string& path);
// folder joined with name by exactly one "/".
std::string JoinPath(const std::string& folder, const std::string& name);

// s with the ASCII letters A to Z in lower case; every other byte as it is.
std::string LowerAscii(std::string s);

// The compressed form of a file name: its last character replaced by "_" (REPORT.DOC → REPORT.DO_).
// Characters are UTF-8 code points.
std::string CompressedName(const std::string& name);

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
