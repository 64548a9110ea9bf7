/*
 * Gives a test a scratch folder of its own: the constructor makes it, the helpers build paths and
 * files below it, and the destructor deletes the whole tree.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kestrel::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "kestrel-test-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so it needs tmpl's own writable buffer; afterwards
  // tmpl holds the real name.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure there instead of throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempDir::operator/(const std::string& relative) const { return (fs::path(path_) / relative).string(); }

std::string TempDir::MakeFolder(const std::string& relative) const {
  std::string p = *this / relative;
  fs::create_directories(p);
  return p;
}

std::string TempDir::MakeFile(const std::string& relative, const std::string& content) const {
  fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
  return p.string();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool PathExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace kestrel::test
