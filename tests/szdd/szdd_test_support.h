#pragma once
// Helpers for the codec's tests: inputs, in-memory encode and decode, a temporary folder, and
// running the independent readers and writers with a time limit.
#include <cstdint>
#include <string>
#include <vector>

#include "szdd/szdd.h"

namespace kestrel::szdd::test {

// Deterministic inputs.
std::string RandomBytes(size_t n, uint32_t seed);
std::string TextBytes(size_t n, uint32_t seed = 1);  // English-like words, lines and indentation
std::string FileBytes(const std::string& path);      // a whole file, or "" when it cannot be read
std::string BinaryBytes();                           // a copy of /bin/ls

// Readers and writers over strings. The reader hands out at most `piece` bytes per call.
ReadFn StringReader(const std::string& data, size_t& pos, size_t piece = SIZE_MAX);
WriteFn StringWriter(std::string& out);

std::string Encoded(const std::string& data, const EncodeOptions& options = {});
// Decodes a whole SZDD file (header included).
std::string Decoded(const std::string& file, size_t piece = SIZE_MAX);

// A temporary folder removed with its content.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& data);

// Runs a program without a shell, stdin and stdout optionally from and to files, stderr dropped;
// kills it after timeoutSeconds. Returns its exit status, or -1 when it could not run, was killed
// or timed out.
int RunProgram(const std::vector<std::string>& argv, const std::string& stdinPath = {},
               const std::string& stdoutPath = {}, int timeoutSeconds = 60);

}  // namespace kestrel::szdd::test
