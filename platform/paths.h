#pragma once
// Pure helpers for folder and path texts ("/" separated).
#include <string>
#include <vector>

namespace kestrel::platform {

// folder + "/" + name; the separator is added only when the folder does not already end in one.
// An empty folder (the current one) gives name itself.
std::string JoinPath(const std::string& folder, const std::string& name);

// folder with one trailing separator: "/home/a" -> "/home/a/", "/" -> "/".
std::string WithTrailingSeparator(const std::string& folder);

// An absolute path in its plain form: repeated separators folded, "." and ".." resolved lexically,
// no trailing separator except for the root. A relative or empty path gives the empty text.
std::string NormalizePath(const std::string& path);

// The folders from root down to path, both included: ("/media/usb", "/media/usb/a/b") gives
// "/media/usb", "/media/usb/a", "/media/usb/a/b". Both arguments must be normalized and path must
// lie on root; otherwise the chain is just {path}.
std::vector<std::string> FolderChain(const std::string& root, const std::string& path);

// Whether path is root or lies below it (both normalized).
bool IsOnRoot(const std::string& root, const std::string& path);

// The last element of a normalized path; the root "/" gives "/".
std::string LastElement(const std::string& path);

// The folders of a search path such as $PATH (":" separated; path may be null), in order, empty
// entries left out.
std::vector<std::string> SearchPathFolders(const char* path);

// The folder part of a path without its separator ("/a/b" gives "/a", "/b" gives "/", "b" gives ".").
std::string FolderOf(const std::string& path);

}  // namespace kestrel::platform
