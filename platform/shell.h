#pragma once
// Shell services: opening a file the way the desktop's shell opens it.
#include <string>

namespace kestrel::platform {

class Shell {
 public:
  virtual ~Shell() = default;

  // Opens file with workingFolder as the working folder and does not wait for what it starts. A
  // launcher file (".pif") starts the program it names, hidden, in its own session. Whether
  // anything was started is only a notification: the program does not look at it.
  virtual bool ShellExecute(const std::string& file, const std::string& workingFolder) = 0;
};

}  // namespace kestrel::platform
