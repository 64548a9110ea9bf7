#include "platform/linux/linux_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>

#include "platform/linux/no_replace_rename.h"
#include "platform/linux/write_all.h"
#include "platform/paths.h"
#include "platform/run_time_error.h"
#include "platform/text.h"

namespace kestrel::platform {
namespace {

enum class Want { Folders, Files };

// Reads the folder's entries of one kind; hidden names are left out. d_type saves a stat for most
// entries; links and file systems that give no type are stat'ed (links followed).
std::vector<std::string> ReadEntries(const std::string& folder, Want want) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) throw ErrorFromErrno(errno);
  std::unique_ptr<DIR, int (*)(DIR*)> guard(dir, closedir);
  const int fd = dirfd(dir);
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    dirent* e = readdir(dir);
    if (!e) break;
    if (e->d_name[0] == '.') continue;
    bool match;
    if (e->d_type == DT_DIR) {
      match = want == Want::Folders;
    } else if (e->d_type == DT_REG) {
      match = want == Want::Files;
    } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
      struct stat st;
      if (fstatat(fd, e->d_name, &st, 0) != 0) continue;  // a dangling link lists as nothing
      match = want == Want::Folders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
    } else {
      match = false;  // devices, pipes and sockets are no files to compress
    }
    if (match) names.emplace_back(e->d_name);
  }
  if (errno != 0) throw ErrorFromErrno(errno);
  SortNames(names);
  return names;
}

unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

bool NameLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = Lower(static_cast<unsigned char>(a[i])), y = Lower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool MakeFolders(const std::string& path) {
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos == path.size() || path[pos] == '/') {
      std::string part = path.substr(0, pos);
      if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

// Whether a file can be made in the folder: tried for real, since access() grants root everything.
bool CanCreateFilesIn(const std::string& folder) {
  std::string probe = JoinPath(folder, ".kestrel-probe-" + std::to_string(getpid()));
  int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

struct stat StatOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) throw ErrorFromErrno(errno);
  return st;
}

}  // namespace

void SortNames(std::vector<std::string>& names) { std::sort(names.begin(), names.end(), NameLess); }

LinuxFiles::LinuxFiles(std::string programFolder) : programFolder_(std::move(programFolder)) {}

std::vector<std::string> LinuxFiles::SubFolders(const std::string& folder) {
  return ReadEntries(folder, Want::Folders);
}

std::vector<std::string> LinuxFiles::FileNames(const std::string& folder) { return ReadEntries(folder, Want::Files); }

void LinuxFiles::AppendLine(const std::string& path, const std::string& text) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw ErrorFromErrno(errno);
  if (int e = WriteAll(fd, text + "\r\n")) {
    close(fd);
    throw ErrorFromErrno(e);
  }
  if (close(fd) != 0) throw ErrorFromErrno(errno);
}

int32_t LinuxFiles::OpenForOutput(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) throw ErrorFromErrno(errno);
  outputs_.insert(fd);
  return fd;
}

void LinuxFiles::WriteLine(int32_t handle, const std::string& text) {
  if (!outputs_.count(handle)) throw RunTimeError(err::BadFileNameOrNumber);
  if (int e = WriteAll(handle, text + "\r\n")) throw ErrorFromErrno(e);
}

void LinuxFiles::Close(int32_t handle) {
  if (!outputs_.erase(handle)) throw RunTimeError(err::BadFileNameOrNumber);
  if (close(handle) != 0) throw ErrorFromErrno(errno);
}

void LinuxFiles::Rename(const std::string& oldPath, const std::string& newPath) {
  if (const int e = RenameNoReplace(oldPath.c_str(), newPath.c_str()); e != 0) throw ErrorFromErrno(e);
}

int64_t LinuxFiles::FileLength(const std::string& path) { return static_cast<int64_t>(StatOf(path).st_size); }

int64_t LinuxFiles::FileDateTime(const std::string& path) { return static_cast<int64_t>(StatOf(path).st_mtime); }

std::string LinuxFiles::ProgramFolder() {
  if (!programFolder_.empty()) return programFolder_;
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "/";
  std::string exe(buf, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : exe.substr(0, slash);
}

std::string StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return JoinPath(state, "Kestrel");
  const char* home = std::getenv("HOME");
  return JoinPath(JoinPath(home && home[0] == '/' ? home : "/tmp", ".local/state"), "Kestrel");
}

std::string LinuxFiles::WritableProgramFolder() {
  std::string folder = ProgramFolder();
  // An installed copy's folder is written by no one, root included: its files go to the user's.
  const bool installed = access(JoinPath(folder, "kestrel.installed").c_str(), F_OK) == 0;
  if (!installed && CanCreateFilesIn(folder)) return folder;
  std::string state = StateFolder();
  MakeFolders(state);
  return state;
}

std::string LinuxFiles::DateText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  size_t n = std::strftime(buf, sizeof buf, "%x", &local);
  return std::string(buf, n);
}

std::string LinuxFiles::GeneralDateText(int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  localtime_r(&t, &local);
  const bool midnight = local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0;
  char buf[128];
  const size_t n = std::strftime(buf, sizeof buf, midnight ? "%x" : "%x %X", &local);
  return std::string(buf, n);
}

std::string LinuxFiles::GroupedNumberText(int64_t value) {
  const char* separator = nl_langinfo(THOUSEP);
  return GroupDigits(value, separator && separator[0] ? separator : ",");
}

}  // namespace kestrel::platform
