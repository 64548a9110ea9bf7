#pragma once
// The shell service on Linux: a launcher file (".pif") is read and the program it names started
// detached (see detached_process.h). Other kinds of file are not opened.
#include <string>

#include "platform/shell.h"

namespace kestrel::platform {

class LinuxShell : public Shell {
 public:
  bool ShellExecute(const std::string& file, const std::string& workingFolder) override;
};

}  // namespace kestrel::platform
