#pragma once
// The files service on Linux: POSIX directory reads, appends, /proc/self/exe.
#include <string>

#include "platform/files.h"

namespace kestrel::platform {

class LinuxFiles : public Files {
 public:
  // programFolder: where the program's own files are looked for; empty for the executable's folder.
  explicit LinuxFiles(std::string programFolder = {});

  std::vector<std::string> SubFolders(const std::string& folder) override;
  std::vector<std::string> FileNames(const std::string& folder) override;
  void AppendLine(const std::string& path, const std::string& text) override;
  std::string ProgramFolder() override;
  std::string WritableProgramFolder() override;
  std::string DateText() override;

 private:
  std::string programFolder_;
};

// Sorts names as the lists show them: letters without regard to case, then byte order.
void SortNames(std::vector<std::string>& names);

// $XDG_STATE_HOME/Kestrel, or ~/.local/state/Kestrel when it is unset or not absolute.
std::string StateFolder();

}  // namespace kestrel::platform
