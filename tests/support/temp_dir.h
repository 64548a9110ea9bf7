#pragma once
// A temporary folder for a test, removed with everything in it when the object goes.
#include <string>

namespace kestrel::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() joined with a relative name.
  std::string operator/(const std::string& relative) const;
  // Creates the folder (and its parents) below path(); returns its full path.
  std::string MakeFolder(const std::string& relative) const;
  // Writes a file below path() (parents created); returns its full path.
  std::string MakeFile(const std::string& relative, const std::string& content = {}) const;

 private:
  std::string path_;
};

// The whole content of a file, or the empty text when it cannot be read.
std::string ReadWholeFile(const std::string& path);
bool PathExists(const std::string& path);

}  // namespace kestrel::test
