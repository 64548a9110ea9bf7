#pragma once
// The shell's file operation: the request record the program fills and the service that carries it
// out. Delete with the undo flag moves the paths to the desktop's trash after the user's confirmation;
// the service shows its own boxes and reports nothing to the program that it must act on.
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::platform {

namespace shellop {
constexpr uint32_t FO_DELETE = 3;
constexpr uint16_t FOF_NOCONFIRMATION = 0x10;
constexpr uint16_t FOF_ALLOWUNDO = 0x40;
}  // namespace shellop

// The request record, in its ANSI form. pFrom and pTo hold the bytes exactly as they are handed
// over, the closing NUL included: pFrom a list of paths, each followed by one NUL, and one more NUL
// after the last; pTo the destination text and its NUL.
struct SHFILEOPSTRUCT {
  uintptr_t hwnd = 0;
  uint32_t wFunc = 0;
  std::string pFrom;
  std::string pTo;
  uint16_t fFlags = 0;
  int32_t fAnyOperationsAborted = 0;
  uintptr_t hNameMappings = 0;
  std::string lpszProgressTitle;
};

// The paths as a list text: each path followed by one NUL, and one more NUL after the last.
std::string PathListText(const std::vector<std::string>& paths);
// The paths of a list text, up to its first empty element (the closing NUL).
std::vector<std::string> PathsOfListText(const std::string& list);

class FileOperation {
 public:
  virtual ~FileOperation() = default;
  // Carries out the request. Returns 0 when every path was handled; otherwise non-zero. When the
  // user declines, nothing is touched and fAnyOperationsAborted is set.
  virtual int SHFileOperationA(SHFILEOPSTRUCT& request) = 0;
};

}  // namespace kestrel::platform
