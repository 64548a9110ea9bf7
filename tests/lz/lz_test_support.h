#pragma once
// Helpers for the LZ layer and tool tests: test data, folder listings, the codec in memory, private
// mounts (read-only folders, small file systems) and running a program with a time limit.
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::test {

// Deterministic data: random bytes, and text with the repetitions of real prose.
std::string RandomBytes(size_t n, uint32_t seed);
std::string TextBytes(size_t n);

void WriteBytes(const std::string& path, const std::string& data);
// Every name in folder, hidden ones included, sorted; empty when it cannot be read.
std::vector<std::string> Listing(const std::string& folder);

// Expands source into destination the way the program does: open the source, create the
// destination, copy, close both. Returns LZCopy's result.
int64_t ExpandFile(const std::string& source, const std::string& destination);

// The SZDD form of data, from our encoder.
std::string Encoded(const std::string& data, uint8_t missingChar = 0);

// Moves this process into a private mount namespace, once; mounts made later are seen only by it
// and its children. Returns the empty text, or why it cannot be done (for a skip message).
std::string EnterPrivateMounts();

// A mount on an existing folder, undone when the object goes. error() tells why it failed.
class ScopedMount {
 public:
  // folder itself, bound read-only onto itself: its files stay readable, nothing can be written.
  static ScopedMount ReadOnly(const std::string& folder);
  // An empty tmpfs of the given size on folder: writing more fails with ENOSPC.
  static ScopedMount SmallFileSystem(const std::string& folder, size_t bytes);

  ScopedMount(ScopedMount&& other) noexcept;
  ScopedMount& operator=(ScopedMount&&) = delete;
  ~ScopedMount();
  const std::string& error() const { return error_; }

 private:
  ScopedMount() = default;
  std::string folder_;  // mounted on; empty when nothing is mounted
  std::string error_;
};

struct RunResult {
  int exitCode = -1;  // -1 when the program did not end by itself
  int signal = 0;     // the signal that ended it, if one did
  bool timedOut = false;
  std::string out, err;
};
// Runs argv[0] (a path) with its arguments, stdin from stdinPath, waiting at most timeoutMs, in
// workingFolder (empty: the current folder).
RunResult RunProgram(const std::vector<std::string>& argv, const std::string& stdinPath = "/dev/null", int timeoutMs = 30000,
                     const std::string& workingFolder = {});

}  // namespace kestrel::test
