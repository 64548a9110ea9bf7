/*
 * Makes repeatable test data, runs the codec over strings in memory and starts other programs with
 * a time limit. Encoded and Decoded wrap the callback-driven Encode and Decode: StringReader feeds
 * them from a string and advances a position the caller owns, and StringWriter appends to a string
 * the caller owns. Both hold references, so those variables must outlive the callbacks. Failing to
 * make a folder or write a file throws, while RunProgram reports its failures as -1.
 */
#include "tests/szdd/szdd_test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kestrel::szdd::test {

std::string RandomBytes(size_t n, uint32_t seed) {
  // The standard fixes the sequence of mt19937, so a seed gives the same bytes with any library; a
  // distribution object would not promise that.
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

std::string TextBytes(size_t n, uint32_t seed) {
  static const char* const kWords[] = {
      "the",     "of",      "and",   "to",    "in",     "is",       "that",    "for",      "it",
      "as",      "with",    "was",   "on",    "be",     "by",       "this",    "file",     "setup",
      "disk",    "install", "copy",  "expand", "program", "windows", "license", "software", "data",
      "version", "system",  "error", "drive", "folder", "compress", "without", "warranty", "any"};
  std::mt19937 rng(seed);
  std::string s;
  s.reserve(n + 16);
  size_t column = 0;
  while (s.size() < n) {
    if (column == 0 && rng() % 4 == 0) s.append(4 * (1 + rng() % 3), ' ');
    const char* w = kWords[rng() % (sizeof kWords / sizeof *kWords)];
    s += w;
    column += std::strlen(w);
    // column counts the letters of words, not spaces or indentation, so a full line is longer than
    // 60 characters.
    if (column > 60) {
      s += rng() % 3 ? ".\n" : "\n";
      column = 0;
    } else {
      s += rng() % 9 ? " " : ", ";
    }
  }
  s.resize(n);
  return s;
}

std::string FileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string BinaryBytes() { return FileBytes("/bin/ls"); }

ReadFn StringReader(const std::string& data, size_t& pos, size_t piece) {
  return [&data, &pos, piece](uint8_t* buf, size_t n) {
    // With 10 bytes of data, pos 8 and piece 3, at most 2 bytes go out, and the next call returns
    // 0. pos must not pass the size, or the unsigned difference wraps.
    n = std::min({n, data.size() - pos, piece});
    std::memcpy(buf, data.data() + pos, n);
    pos += n;
    return n;
  };
}

WriteFn StringWriter(std::string& out) {
  return [&out](const uint8_t* buf, size_t n) { out.append(reinterpret_cast<const char*>(buf), n); };
}

std::string Encoded(const std::string& data, const EncodeOptions& options) {
  size_t pos = 0;
  std::string out;
  Encode(StringReader(data, pos), StringWriter(out), data.size(), options);
  return out;
}

std::string Decoded(const std::string& file, size_t piece) {
  size_t pos = 0;
  std::string out;
  Decode(StringReader(file, pos, piece), StringWriter(out));
  return out;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-szdd-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
  // Flushing here brings out write errors while they can still be reported; the stream's
  // destructor would drop them.
  if (!f.flush()) throw std::runtime_error("cannot write " + path);
}

int RunProgram(const std::vector<std::string>& argv, const std::string& stdinPath, const std::string& stdoutPath,
               int timeoutSeconds) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdinPath.empty() ? "/dev/null" : stdinPath.c_str(), O_RDONLY, 0);
  if (!stdoutPath.empty())
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // The error number is the return value, not errno. argv must not be empty, since args[0] is the
  // program looked up.
  const int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // A killed child stays a zombie until it is waited for.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace kestrel::szdd::test
