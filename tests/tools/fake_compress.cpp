// A stand-in for compress.exe in the interpreter's tests, told what to do by its environment:
//   FAKE_COMPRESS_LOG     each run appends one record: its path and arguments, each ended by NUL,
//                         then, when FAKE_COMPRESS_SEEN is set, "present" or "absent" for that path
//                         at this moment, then a new line
//   FAKE_COMPRESS_EXIT    its exit status (default 0); when not 0 it says so on stderr
//   FAKE_COMPRESS_SIGNAL  a signal number it ends itself with (its handler reset, so that it dies)
//   FAKE_COMPRESS_SCRIPT  a file written over (truncated, as the program writes its script) with
//   FAKE_COMPRESS_TEXT    this text, or, with FAKE_COMPRESS_REPLACE set, written aside and renamed
//                         over it
// On success it writes "fake" to its second argument, as a compressor writes its output.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fputs(text.c_str(), f);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string record;
  for (int i = 0; i < argc; ++i) record += std::string(argv[i]) + '\0';
  if (const char* seen = std::getenv("FAKE_COMPRESS_SEEN")) record += access(seen, F_OK) == 0 ? "present" : "absent";
  if (const char* log = std::getenv("FAKE_COMPRESS_LOG")) {
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT, 0644);
    record += '\n';
    if (fd < 0 || write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) return 99;
    close(fd);
  }
  const char* script = std::getenv("FAKE_COMPRESS_SCRIPT");
  const char* text = std::getenv("FAKE_COMPRESS_TEXT");
  if (script && text) {
    if (std::getenv("FAKE_COMPRESS_REPLACE")) {
      const std::string aside = std::string(script) + ".new";
      if (!WriteFile(aside, text) || std::rename(aside.c_str(), script) != 0) return 98;
    } else if (!WriteFile(script, text)) {
      return 98;
    }
  }
  if (const char* sig = std::getenv("FAKE_COMPRESS_SIGNAL")) {
    const int number = std::atoi(sig);
    std::signal(number, SIG_DFL);
    std::raise(number);
    return 96;  // not reached for a signal that ends a process
  }
  const char* status = std::getenv("FAKE_COMPRESS_EXIT");
  const int exitCode = status ? std::atoi(status) : 0;
  if (exitCode != 0) {
    std::fprintf(stderr, "some noise\nfake compress: told to fail with %d\n", exitCode);
    return exitCode;
  }
  if (argc == 3 && !WriteFile(argv[2], "fake")) return 97;
  return 0;
}
