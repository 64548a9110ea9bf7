#pragma once
// An output file that appears whole or not at all. Data goes to a temporary file in the
// destination's folder, which Commit() renames over the destination; Discard() (or destruction
// without Commit) removes it, leaving an existing destination untouched. An existing device or pipe
// is written directly, since it cannot be replaced (and renaming over /dev/null would be harmful).
#include <sys/types.h>

#include <string>

namespace kestrel::platform {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Discard(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares path: resolves a link to an existing file, refuses a folder (EISDIR) and a file that
  // may not be written (EACCES, EROFS), creates the temporary file. Returns 0 or errno.
  int Open(const std::string& path);
  int fd() const { return fd_; }
  // Whether the data goes to a temporary file (false for a device or pipe).
  bool replaces() const { return !temp_.empty(); }
  // Whether the file to be replaced is the given one (device and inode).
  bool Replaces(dev_t device, ino_t inode) const;
  // Makes the data the destination's. durable: flush it to the disk before the rename, so that a
  // crash cannot leave the replaced file lost and the new one missing; worth its cost only where the
  // replaced file cannot be had again (the copy's own source). Returns 0 or errno; on failure the
  // temporary file is removed.
  int Commit(bool durable = false);
  // Removes the temporary file; nothing changes at the destination. Harmless when already done.
  void Discard();

 private:
  int fd_ = -1;
  std::string final_;  // the destination, links resolved
  std::string temp_;   // the temporary file; empty when writing directly or when done
  bool existed_ = false;  // a regular file is replaced: replaced_ is its identity
  dev_t replacedDevice_ = 0;
  ino_t replacedInode_ = 0;
};

// Whether the two paths name the same file (same device and inode, links followed). False when
// either does not exist.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace kestrel::platform
