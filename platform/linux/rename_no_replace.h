#pragma once
// Renaming a file without ever replacing another one.
#include <string>

namespace kestrel::platform {

// Renames from to to, failing with EEXIST when to exists; returns 0 or the errno value. Uses
// renameat2's RENAME_NOREPLACE; where the file system lacks it, RenameNoReplaceFallback.
int RenameNoReplace(const std::string& from, const std::string& to);

// The way without RENAME_NOREPLACE: a hard link under the new name (which fails when it exists),
// then the old name removed; where the file system has no hard links, the new name is first taken
// by an empty file made with O_EXCL, which the rename then replaces.
int RenameNoReplaceFallback(const std::string& from, const std::string& to);

}  // namespace kestrel::platform
