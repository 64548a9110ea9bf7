/*
 * Starts the program that a launcher file names, detached from the caller. ShellExecute goes
 * through name check, bounded read and parse in that order and returns false at the first that
 * fails, so nothing starts from a launcher that was not read whole. The launcher's absolute path
 * and the program name it holds together give the path to start.
 */
#include "platform/linux/linux_shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/detached_process.h"
#include "platform/linux/pif_file.h"
#include "platform/linux/unique_fd.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace kestrel::platform {

namespace {

constexpr off_t kLargestPif = 64 * 1024;  // a launcher file is a few lines; anything larger is not one

bool HasPifExtension(const std::string& file) {
  // The size test must come first: size() - 4 would wrap round for a shorter name.
  return file.size() >= 4 && LowerAscii(file.substr(file.size() - 4)) == ".pif";
}

bool ReadSmallFile(const std::string& path, std::string& text) {
  // O_NONBLOCK keeps open from waiting on a FIFO that has no writer; S_ISREG then turns it away.
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat st {};
  if (!fd || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestPif) return false;
  text.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = read(fd.Get(), text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? JoinPath(buffer, path) : path;
}

}  // namespace

bool LinuxShell::ShellExecute(const std::string& file, const std::string& workingFolder) {
  if (!HasPifExtension(file)) return false;
  std::string text;
  if (!ReadSmallFile(file, text)) return false;
  const PifLaunch launch = ParsePif(text);
  if (!launch.error.empty()) return false;
  const std::string program = PifProgramPath(Absolute(file), launch.program);
  return StartDetached(program, launch.arguments, workingFolder.empty() ? "." : workingFolder, launch.waitsForReady) == 0;
}

}  // namespace kestrel::platform
