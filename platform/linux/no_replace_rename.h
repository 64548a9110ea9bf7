#pragma once
// A rename that never replaces an existing file, as the program's callers rely on: plain rename(2)
// would overwrite the other file silently.

namespace kestrel::platform {

// Renames oldPath to newPath (within one file system) unless newPath exists. Returns 0, or the
// errno of the failure: EEXIST when newPath exists, EXDEV across file systems. Uses
// renameat2(RENAME_NOREPLACE); where the file system lacks it, RenameNoReplaceFallback.
int RenameNoReplace(const char* oldPath, const char* newPath);

// The same without renameat2: a file (or link) is linked under the new name, which fails when the
// name exists, and then unlinked under the old one; where hard links are not to be had, and for
// folders, newPath is checked to be missing just before a plain rename.
int RenameNoReplaceFallback(const char* oldPath, const char* newPath);

}  // namespace kestrel::platform
