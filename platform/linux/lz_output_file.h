#pragma once
// An output file that appears whole or not at all, and that keeps the identity of a file it
// replaces. The data goes first to a temporary file: an unnamed one (O_TMPFILE) in the
// destination's folder, which no interruption can leave behind, or, where that file system has no
// unnamed files, a hidden named one that SIGINT, SIGTERM and SIGHUP remove (lz_interruptions.h).
// Commit() then puts the whole result in place:
// - a new destination: the temporary file is linked (or renamed) into place;
// - an existing regular file: the result is copied into it, its space reserved first, so that it
//   keeps its inode, links, mode, owner, ACLs and extended attributes, and a full disk fails before
//   the old content is touched. Its folder need not be writable: when the temporary file cannot be
//   made there, it goes to $TMPDIR (or /tmp), unnamed;
// - the copy's own source (ontoSource): renamed over it, flushed first, so that it is never half
//   overwritten (this needs the folder to be writable, as before).
// Signals are held during the commit. Discard() (or destruction without Commit) drops the
// temporary file and leaves the destination as it was. An existing device or pipe is written
// directly, since it cannot be replaced.
#include <sys/types.h>

#include <string>

namespace kestrel::platform {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Discard(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares path: resolves a link to an existing file, refuses a folder (EISDIR), opens an
  // existing file for writing (so EACCES, EROFS, ETXTBSY come here), makes the temporary file.
  // Returns 0 or errno.
  int Open(const std::string& path);
  // Where the data goes: the temporary file, or the device or pipe itself.
  int fd() const { return fd_; }
  // Whether the data goes to a temporary file (false for a device or pipe).
  bool replaces() const { return fd_ >= 0 && !direct_; }
  // Whether the existing file to be replaced is the given one (device and inode).
  bool Replaces(dev_t device, ino_t inode) const;
  // Makes the data the destination's, as the header says. Returns 0 or errno; on failure the
  // temporary file is dropped (an existing destination keeps its old content unless the copy into
  // it failed after its space was reserved, which only an I/O error does).
  int Commit(bool ontoSource = false);
  // Drops the temporary file; nothing changes at the destination. Harmless when already done.
  void Discard();

 private:
  int OpenTemp(const std::string& folder, bool keepName);
  int PutInPlace(bool durable);
  int CopyIntoExisting();

  int fd_ = -1;      // the temporary file, or the device or pipe written directly
  int destFd_ = -1;  // an existing destination, open for writing until the commit
  bool direct_ = false;
  std::string final_;  // the destination, links resolved
  std::string temp_;   // a named temporary file; empty for an unnamed one or when done
  int tempSlot_ = -1;  // its slot among the files removed on interruption
  bool tempInFolder_ = false;  // the temporary file lies in final_'s folder, so it can be put there
  int folderError_ = 0;        // why it could not (EACCES, EROFS)
  bool existed_ = false;       // an existing regular file is replaced: its identity follows
  dev_t replacedDevice_ = 0;
  ino_t replacedInode_ = 0;
  mode_t replacedMode_ = 0;
  uid_t replacedUid_ = 0;
  gid_t replacedGid_ = 0;
};

// Whether the two paths name the same file (same device and inode, links followed). False when
// either does not exist.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace kestrel::platform
