#pragma once
// File services: folder listings, appending a line, the program's folder, the date text.
// Failures throw RunTimeError with the number mapped from the system's error.
#include <string>
#include <vector>

namespace kestrel::platform {

class Files {
 public:
  virtual ~Files() = default;

  // Names of the folder's subfolders, sorted, hidden ones (leading ".") left out.
  virtual std::vector<std::string> SubFolders(const std::string& folder) = 0;
  // Names of the folder's regular files (links to regular files included), sorted, hidden ones left out.
  virtual std::vector<std::string> FileNames(const std::string& folder) = 0;

  // Opens path for appending (creating it), writes text and CR LF, closes it.
  virtual void AppendLine(const std::string& path, const std::string& text) = 0;

  // The folder of the program's executable, links resolved, without a trailing separator.
  virtual std::string ProgramFolder() = 0;
  // Where the program writes its own files: ProgramFolder() when it is writable, otherwise
  // $XDG_STATE_HOME/Kestrel (default ~/.local/state/Kestrel), created when missing.
  virtual std::string WritableProgramFolder() = 0;

  // Today's date in the user's short date form, without the time of day.
  virtual std::string DateText() = 0;
};

}  // namespace kestrel::platform
