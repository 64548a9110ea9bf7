#pragma once
// File services: folder listings, appending a line, renaming, a file's length and time, the
// program's folder, date and number texts. Failures throw RunTimeError with the number mapped from
// the system's error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::platform {

// A lock held for its holder's life (Files::LockFile).
class FileLock {
 public:
  virtual ~FileLock() = default;
};

class Files {
 public:
  virtual ~Files() = default;

  // Names of the folder's subfolders, sorted, hidden ones (leading ".") left out.
  virtual std::vector<std::string> SubFolders(const std::string& folder) = 0;
  // Names of the folder's regular files (links to regular files included), sorted, hidden ones left out.
  virtual std::vector<std::string> FileNames(const std::string& folder) = 0;

  // Opens path for appending (creating it), writes text and CR LF, closes it.
  virtual void AppendLine(const std::string& path, const std::string& text) = 0;

  // A text file written line by line for an outside program: OpenForOutput creates path or empties
  // an existing file and returns its handle; WriteLine writes text and CR LF; Close closes the file.
  // A handle that is not open gives 52 "Bad file name or number". The text's bytes are written as
  // they stand: the names in it are file names, already in the bytes (the locale's encoding) the
  // file system holds them in, and converting them would name other files or fail on valid ones.
  virtual int32_t OpenForOutput(const std::string& path) = 0;
  virtual void WriteLine(int32_t handle, const std::string& text) = 0;
  virtual void Close(int32_t handle) = 0;

  // Removes a file the program wrote itself (the script it could not finish or start).
  virtual void RemoveFile(const std::string& path) = 0;
  // An advisory lock on folder that every writer of the program's own files there takes first (the
  // script, and its interpreter before it deletes it), other processes included; held until the
  // returned lock goes. Waits while another holds it, at most kLockWaitMs, then fails with 75
  // "Path/File access error".
  static constexpr int kLockWaitMs = 30000;
  virtual std::unique_ptr<FileLock> LockFolder(const std::string& folder) = 0;

  // What keeps this process from reading the file at path, or from making a file in folder, thrown
  // as the run-time error the attempt would meet (70 "Permission denied", 76 "Path not found", 61
  // "Disk full" for a folder on a file system without room left ...);
  // nothing happens when it can. Checked before work is handed to an outside program that would
  // otherwise fail where no one sees it.
  virtual void CheckReadable(const std::string& path) = 0;
  virtual void CheckWritableFolder(const std::string& folder) = 0;

  // Renames (or moves within its file system) oldPath to newPath. Never replaces an existing file:
  // 58 "File already exists" when newPath exists, and both files stay as they were.
  virtual void Rename(const std::string& oldPath, const std::string& newPath) = 0;
  // The file's length in bytes, links followed; the true length of files of 2 GiB and more.
  virtual int64_t FileLength(const std::string& path) = 0;
  // The file's last modification time, links followed, in seconds since 1970-01-01 00:00 UTC.
  virtual int64_t FileDateTime(const std::string& path) = 0;

  // The folder of the program's executable, links resolved, without a trailing separator.
  virtual std::string ProgramFolder() = 0;
  // Where the program writes its own files: ProgramFolder() when it is writable and not an installed
  // copy's (no file kestrel.installed there), otherwise $XDG_STATE_HOME/Kestrel (default
  // ~/.local/state/Kestrel), created when missing.
  virtual std::string WritableProgramFolder() = 0;

  // Today's date in the user's short date form, without the time of day.
  virtual std::string DateText() = 0;
  // A time (seconds since 1970-01-01 00:00 UTC) in the general date form: the user's short date and
  // the time of day, or the date alone when the local time is exactly midnight.
  virtual std::string GeneralDateText(int64_t time) = 0;
  // A number in the form "###,###": digits in groups of three with the user's thousands separator
  // (",", where the user's locale has none), no leading zeros; 0 gives the empty text.
  virtual std::string GroupedNumberText(int64_t value) = 0;

  // Whether file names ignore letter case: short forms are then upper-cased. Never on Linux.
  virtual bool NamesIgnoreCase() { return false; }
};

}  // namespace kestrel::platform
