#pragma once
// The script the interpreter runs. It is read whole before its first line runs and kept open, so
// that a script written over it meanwhile (a second Compress) changes nothing of this run, and so
// that the script's deletion of itself can tell its own file from a newer one.
#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/linux/unique_fd.h"

namespace kestrel::tools {

class ScriptFile {
 public:
  // Opens and reads the script at path (relative ones are taken in workingFolder). Returns 0 or
  // the errno value of the failure.
  int Open(const std::string& path, const std::string& workingFolder);

  // The bytes read.
  const std::string& Content() const { return content_; }
  // The script's path as an absolute path.
  const std::string& Path() const { return path_; }

  // Whether name (relative ones in workingFolder) names this script: the same path, or a path of
  // the same file.
  bool IsNamedBy(const std::string& name, const std::string& workingFolder) const;

  enum class Deletion {
    Deleted,  // the file was this run's script and is gone
    Kept,     // the path now holds another script (or other content): it stays
    Missing,  // nothing is at the path any more
    Failed,   // the file could not be removed; error() says why
  };
  // Removes the script's file only while it is still the file this run read and holds exactly the
  // bytes read. The name is first moved to a private name and checked there, so that a script
  // written over it at the same moment is never removed: it is given its name back instead.
  // beforeTaking, when given, runs between the first check and the move (for tests of that moment).
  Deletion DeleteIfUnchanged(int& error, const std::function<void()>& beforeTaking = {}) const;

 private:
  bool Holds(int fd) const;  // fd is this script's file with its original content

  platform::UniqueFd fd_;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  std::string content_;
  std::string path_;
};

// The whole content of an open file, read from its start; false when a read fails.
bool ReadAll(int fd, std::string& out);

}  // namespace kestrel::tools
