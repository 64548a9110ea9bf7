/*
 * Works on path texts alone, without looking at the disk, so ".." is resolved by name even after a
 * symbolic link. The functions that compare or split paths rely on the plain form NormalizePath
 * gives.
 */
#include "platform/paths.h"

namespace kestrel::platform {

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string WithTrailingSeparator(const std::string& folder) {
  if (!folder.empty() && folder.back() == '/') return folder;
  return folder + "/";
}

std::string NormalizePath(const std::string& path) {
  if (path.empty() || path.front() != '/') return {};
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    // "/a//b/../c/" collects a and b, drops b, adds c and gives "/a/c". A ".." at the root has
    // nothing to drop, so "/../x" gives "/x".
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    i = j;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

bool IsOnRoot(const std::string& root, const std::string& path) {
  // The root needs its own case: in "/a" the character after "/" is "a", not a separator.
  if (root == "/") return !path.empty() && path.front() == '/';
  // The separator test keeps "/media/usb2" off the root "/media/usb".
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

std::vector<std::string> FolderChain(const std::string& root, const std::string& path) {
  if (!IsOnRoot(root, path)) return {path};
  std::vector<std::string> chain{root};
  size_t pos = root.size();
  while (pos < path.size()) {
    // Searching from pos + 1 skips the separator at pos. With root "/" and path "/a/b", pos goes
    // 1, 2, 4 and adds "/a", then "/a/b".
    size_t next = path.find('/', pos + 1);
    if (next == std::string::npos) next = path.size();
    chain.push_back(path.substr(0, next));
    pos = next;
  }
  return chain;
}

std::string LastElement(const std::string& path) {
  if (path == "/" || path.empty()) return path;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> SearchPathFolders(const char* path) {
  std::vector<std::string> folders;
  if (!path) return folders;
  const std::string list = path;
  size_t start = 0;
  for (;;) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    // Two colons in a row, or one at either end, leave end equal to start, and nothing is added.
    if (end > start) folders.push_back(list.substr(start, end - start));
    if (end == list.size()) return folders;
    start = end + 1;
  }
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // A slash at 0 is the root itself, which would otherwise be cut to the empty text.
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace kestrel::platform
