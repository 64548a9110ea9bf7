#pragma once
// The name proposed for an expanded file: from the compressed file's name, or the name it stores.
#include <string>

namespace kestrel {

// Restores the last character of a compressed name ("SETUP.EX_" gives "SETUP.EXE") for the known
// extensions, in upper case when the third character from the end is below "a", else in lower
// case; any other name gets "$" in place of its last character ("README.TXT" gives "README.TX$").
// name is one file name without folder; the result has as many characters (code points) as name.
// The empty name stays empty.
std::string ProposeExpandedName(const std::string& name);
// The name proposed for a compressed file whose header stores its original name (KWAJ): that
// stored name, already checked usable as a file name; the table's proposal for name when it is empty.
std::string ProposeExpandedName(const std::string& name, const std::string& storedName);

}  // namespace kestrel
