#pragma once
// Helpers for the LZ layer and tool tests: test data, folder listings, the codec in memory, private
// mounts (read-only folders, small file systems) and running a program with a time limit.
#include <sys/types.h>

#include <cstdint>
#include <functional>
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
  // folder through bindfs onto itself: a file system without unnamed files (O_TMPFILE fails with
  // EOPNOTSUPP), as network and FUSE file systems are. Needs root and the bindfs package.
  static ScopedMount WithoutUnnamedFiles(const std::string& folder);
  // The file path bound writable onto itself, so that it stays writable inside a read-only mount
  // of its folder.
  static ScopedMount WritableFile(const std::string& path);

  ScopedMount(ScopedMount&& other) noexcept;
  ScopedMount& operator=(ScopedMount&&) = delete;
  ~ScopedMount();
  const std::string& error() const { return error_; }

 private:
  ScopedMount() = default;
  std::string folder_;  // mounted on; empty when nothing is mounted
  std::string error_;
};

// A folder that cannot be written holding a file that can: as root a read-only mount of the
// folder with the file bound writable onto itself, otherwise the folder's mode (restored when the
// object goes). error() tells why it could not be had.
class ReadOnlyFolder {
 public:
  ReadOnlyFolder(const std::string& folder, const std::string& file);
  ~ReadOnlyFolder();
  const std::string& error() const { return error_; }

 private:
  std::string folder_, error_;
  std::vector<ScopedMount> mounts_;
};

// What makes a file itself, beside its content: compared before and after it is replaced.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  nlink_t links = 0;
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  std::string acl;     // getfacl's listing of the access ACL, without the header
  std::string xattrs;  // getfattr's dump of the user.* attributes
  bool operator==(const FileIdentity&) const = default;
};
// Reads it through stat, getfacl and getfattr (packages acl and attr); throws when they fail.
FileIdentity IdentityOf(const std::string& path);
// Runs a program of the test list (setfacl, setfattr, ...) and throws with its message when it fails.
void MustRun(const std::vector<std::string>& argv);

// One control byte and eight matches of 18 spaces: 17 bytes of SZDD data that expand to 144.
extern const uint8_t kSpacesGroup[17];

// An SZDD file of packedBytes that expands at about 8.5 times its size (a long run of spaces) and
// ends early, declaring 4 GiB - 1: an expansion that runs long enough to be interrupted, and fails
// if it is not.
void WriteLongExpansion(const std::string& path, size_t packedBytes);

// Waits up to timeoutMs until process pid has written at least bytes to a file of folder (an
// unnamed one included). False when it did not.
bool WaitUntilWriting(pid_t pid, const std::string& folder, int64_t bytes, int timeoutMs);

// A program started in the background, killed with SIGKILL and reaped if still running when the
// object goes.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv);  // stdout and stderr to /dev/null
  explicit Child(const std::function<int()>& work);      // a fork of this process; exits with work()
  ~Child();
  pid_t pid() const { return pid_; }
  // Waits up to timeoutMs; the raw wait status, or -1 when it did not end (it is killed then).
  int Wait(int timeoutMs);

 private:
  pid_t pid_ = -1;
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
