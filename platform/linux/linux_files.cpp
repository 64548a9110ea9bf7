/*
 * Serves the program's file needs: folder listings, line output, renames, file facts, a folder it
 * may write to, and dates and numbers in the locale's form. One read of a folder finds both its
 * subfolders and its files, so the half not asked for is kept for the call that usually follows.
 * Output handles are plain descriptors, valid from OpenForOutput until Close while they stand in
 * outputs_. Failed system calls on the listing, output, rename and stat paths are thrown as
 * run-time errors.
 */
#include "platform/linux/linux_files.h"
#include "platform/linux/xdg_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>

#include "platform/linux/folder_entries.h"
#include "platform/linux/no_replace_rename.h"
#include "platform/linux/write_all.h"
#include "platform/paths.h"
#include "platform/run_time_error.h"
#include "platform/text.h"

namespace kestrel::platform {
namespace {

// How long the entries of the kind not asked for are kept for the call that asks for them.
constexpr auto kKeepEntries = std::chrono::seconds(2);

// Makes each prefix in turn, parents first: "/a/b" makes "/a", then "/a/b". The scan starts at 1
// so that the leading slash does not yield an empty name.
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
  // O_EXCL makes the open fail if the name exists, so the unlink below removes only a file made
  // here.
  int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

// Follows links, so length and date are those of the target, and a dangling link throws.
struct stat StatOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) throw ErrorFromErrno(errno);
  return st;
}

}  // namespace

LinuxFiles::LinuxFiles(std::string programFolder) : programFolder_(std::move(programFolder)) {}

std::vector<std::string> LinuxFiles::Entries(const std::string& folder, bool folders) {
  // The kept names serve only the same folder, the same kind and a read less than kKeepEntries
  // old.
  if (kept_ && kept_->folders == folders && kept_->folder == folder &&
      std::chrono::steady_clock::now() - kept_->read < kKeepEntries) {
    // Taken out before the stamp is compared, so kept names are handed out at most once and stale
    // ones are dropped.
    Kept kept = std::move(*kept_);
    kept_.reset();
    FolderStamp now;
    if (StampOf(folder, now) && now == kept.stamp) return std::move(kept.names);
  }
  FolderEntries read = ReadFolderEntries(folder);
  // Keeps the other kind: after SubFolders("/a") the files of "/a" wait for FileNames("/a"), while
  // a second SubFolders("/a") reads the folder again. The stamp dates from before the entries were
  // read, so a change during the read makes it differ, within the file system's clock tick.
  kept_ = Kept{folder, !folders, read.stamp, std::chrono::steady_clock::now(),
               std::move(folders ? read.files : read.folders)};
  return std::move(folders ? read.folders : read.files);
}

std::vector<std::string> LinuxFiles::SubFolders(const std::string& folder) { return Entries(folder, true); }

std::vector<std::string> LinuxFiles::FileNames(const std::string& folder) { return Entries(folder, false); }

void LinuxFiles::AppendLine(const std::string& path, const std::string& text) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw ErrorFromErrno(errno);
  // The error is held in e, so the close that follows cannot overwrite it.
  if (int e = WriteAll(fd, text + "\r\n")) {
    close(fd);
    throw ErrorFromErrno(e);
  }
  if (close(fd) != 0) throw ErrorFromErrno(errno);
}

int32_t LinuxFiles::OpenForOutput(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) throw ErrorFromErrno(errno);
  // Recorded so that WriteLine and Close can tell these descriptors from others the process has
  // open.
  outputs_.insert(fd);
  return fd;
}

void LinuxFiles::WriteLine(int32_t handle, const std::string& text) {
  // Without this check a stray handle such as 1 would write to standard output.
  if (!outputs_.count(handle)) throw RunTimeError(err::BadFileNameOrNumber);
  if (int e = WriteAll(handle, text + "\r\n")) throw ErrorFromErrno(e);
}

void LinuxFiles::Close(int32_t handle) {
  // Erased before closing, so the handle is spent even when close reports an error; the number may
  // soon belong to another file.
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
  // readlink adds no closing 0, so the text is built from the returned length. "/opt/app/run"
  // gives "/opt/app", and "/run" gives "/".
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "/";
  std::string exe(buf, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : exe.substr(0, slash);
}

std::string StateFolder() {
  const std::string state = XdgFolder("XDG_STATE_HOME", ".local/state");
  if (!state.empty()) return JoinPath(state, "Kestrel");
  return OwnTempFolder("kestrel-state");  // no usable home
}

std::string LinuxFiles::WritableProgramFolder() {
  std::string folder = ProgramFolder();
  // An installed copy's folder is written by no one, root included: its files go to the user's.
  const bool installed = access(JoinPath(folder, "kestrel.installed").c_str(), F_OK) == 0;
  // The marker is tested first, so no probe file is made in an installed copy's folder.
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
  // A local time of exactly 00:00:00 is shown as a date alone; one second later the time is added.
  const bool midnight = local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0;
  char buf[128];
  const size_t n = std::strftime(buf, sizeof buf, midnight ? "%x" : "%x %X", &local);
  return std::string(buf, n);
}

std::string LinuxFiles::GroupedNumberText(int64_t value) {
  const char* separator = nl_langinfo(THOUSEP);
  // Some locales, "C" among them, have an empty separator; a comma is used then.
  return GroupDigits(value, separator && separator[0] ? separator : ",");
}

}  // namespace kestrel::platform
