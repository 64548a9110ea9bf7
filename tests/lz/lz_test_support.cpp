/*
 * Makes test data, mounts that turn a folder read-only or small, and child processes for tests
 * that work on real files. The mount makers first put the process in its own mount namespace, then
 * return an object whose destruction undoes the mount, so a test must keep that object while it
 * needs the folder in that state. They report failure as text, while helpers such as MustRun and
 * WriteBytes throw. Programs run by fork and execv, either waited for with their output captured
 * or left in the background under an object that kills them.
 */
#include "tests/lz/lz_test_support.h"

#include "platform/lz.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "szdd/szdd.h"

namespace kestrel::test {

int64_t ExpandFile(const std::string& source, const std::string& destination) {
  using namespace kestrel::platform;
  OFSTRUCT record;
  int32_t in = LZOpenFileA(source, record, OF_READ);
  int32_t out = LZOpenFileA(destination, record, OF_CREATE);
  int64_t result = LZCopy(in, out);
  LZClose(in);
  LZClose(out);
  return result;
}

std::string RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng() & 0xFF);
  return out;
}

// The seed is fixed, so a shorter text is the beginning of a longer one. The last word may be cut,
// since the loop stops at or past n and resize trims to exactly n.
std::string TextBytes(size_t n) {
  static const char* const words[] = {"the",   "setup", "disk",  "file",  "of",    "compressed", "expand",
                                      "a",     "name",  "data",  "to",    "and",   "window",     "folder",
                                      "drive", "is",    "copy",  "new",   "old",   "program"};
  std::mt19937 rng(7);
  std::string out;
  while (out.size() < n) {
    out += words[rng() % 20];
    out += (rng() % 12 == 0) ? ".\r\n" : " ";
  }
  out.resize(n);
  return out;
}

void WriteBytes(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = opendir(folder.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::string Encoded(const std::string& data, uint8_t missingChar) {
  size_t at = 0;
  std::string out;
  szdd::EncodeOptions options;
  options.missingChar = missingChar;
  szdd::Encode(
      [&](uint8_t* buf, size_t n) {
        n = std::min(n, data.size() - at);
        std::memcpy(buf, data.data() + at, n);
        at += n;
        return n;
      },
      [&](const uint8_t* buf, size_t n) { out.append(reinterpret_cast<const char*>(buf), n); }, data.size(),
      options);
  return out;
}

// The static keeps the first outcome: a failure too is returned to later callers without a new
// try.
std::string EnterPrivateMounts() {
  static std::string result = [] {
    if (unshare(CLONE_NEWNS) != 0) return "unshare(CLONE_NEWNS): " + std::string(std::strerror(errno));
    // On a root with shared propagation, later mounts would otherwise spread to the namespace the
    // process came from.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return "making mounts private: " + std::string(std::strerror(errno));
    return std::string();
  }();
  return result;
}

ScopedMount ScopedMount::ReadOnly(const std::string& folder) {
  ScopedMount m;
  if ((m.error_ = EnterPrivateMounts()).size()) return m;
  if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    m.error_ = "bind mount: " + std::string(std::strerror(errno));
    return m;
  }
  // Set before the remount: should that fail, the bind mount exists all the same and the
  // destructor must take it off.
  m.folder_ = folder;
  // A bind mount ignores MS_RDONLY when it is made, so the flag needs this second call.
  if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    m.error_ = "read-only remount: " + std::string(std::strerror(errno));
  return m;
}

ScopedMount ScopedMount::SmallFileSystem(const std::string& folder, size_t bytes) {
  ScopedMount m;
  if ((m.error_ = EnterPrivateMounts()).size()) return m;
  // tmpfs rounds the size up to whole pages: with pages of 4096 bytes, 10000 becomes 12288.
  std::string options = "size=" + std::to_string(bytes);
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    m.error_ = "tmpfs mount: " + std::string(std::strerror(errno));
    return m;
  }
  m.folder_ = folder;
  return m;
}

ScopedMount ScopedMount::WithoutUnnamedFiles(const std::string& folder) {
  ScopedMount m;
  if ((m.error_ = EnterPrivateMounts()).size()) return m;
  const std::string bindfs = "/usr/bin/bindfs";
  if (access(bindfs.c_str(), X_OK) != 0) {
    m.error_ = "no " + bindfs + ": install the package bindfs (scripts/install-deps.sh test)";
    return m;
  }
  // bindfs goes on in the background once the mount stands, so RunProgram returns with 0 while the
  // file system is still served.
  RunResult r = RunProgram({bindfs, folder, folder});
  if (r.exitCode != 0) {
    m.error_ = "bindfs: " + r.err;
    return m;
  }
  m.folder_ = folder;
  return m;
}

ScopedMount ScopedMount::WritableFile(const std::string& path) {
  ScopedMount m;
  if ((m.error_ = EnterPrivateMounts()).size()) return m;
  if (mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    m.error_ = "bind mount of a file: " + std::string(std::strerror(errno));
    return m;
  }
  m.folder_ = path;
  // The bind mount took the read-only flag of the mount it lies in.
  if (mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) != 0)
    m.error_ = "writable remount of a file: " + std::string(std::strerror(errno));
  return m;
}

ScopedMount::ScopedMount(ScopedMount&& other) noexcept : folder_(std::move(other.folder_)), error_(std::move(other.error_)) {
  // A moved-from string may keep its text; left so, both objects would unmount the folder. The
  // vector in ReadOnlyFolder moves its elements when it grows.
  other.folder_.clear();
}

ScopedMount::~ScopedMount() {
  if (!folder_.empty()) umount2(folder_.c_str(), MNT_DETACH);
}

ReadOnlyFolder::ReadOnlyFolder(const std::string& folder, const std::string& file) : folder_(folder) {
  // Root is not held back by mode bits, so it needs a mount to refuse its writes.
  if (geteuid() != 0) {
    if (chmod(folder.c_str(), 0555) != 0) error_ = "chmod: " + std::string(std::strerror(errno));
    return;
  }
  // The folder comes first: its bind mount does not carry over mounts below it, so a file bound
  // earlier would be hidden.
  mounts_.push_back(ScopedMount::ReadOnly(folder));
  if (mounts_.back().error().empty()) mounts_.push_back(ScopedMount::WritableFile(file));
  error_ = mounts_.back().error();
}

ReadOnlyFolder::~ReadOnlyFolder() {
  // The mounts go first, because chmod through a read-only mount fails with EROFS.
  mounts_.clear();
  chmod(folder_.c_str(), 0755);
}

namespace {

std::string Output(const std::vector<std::string>& argv) {
  if (access(argv.at(0).c_str(), X_OK) != 0)
    throw std::runtime_error("no " + argv[0] + ": install the test packages (scripts/install-deps.sh test)");
  RunResult r = RunProgram(argv);
  if (r.exitCode != 0) throw std::runtime_error(argv[0] + " failed: " + r.err);
  return r.out;
}

// getfattr names the file in a first line: dropped, so that two files compare.
std::string WithoutFirstLine(const std::string& text) {
  size_t end = text.find('\n');
  return end == std::string::npos ? std::string() : text.substr(end + 1);
}

}  // namespace

void MustRun(const std::vector<std::string>& argv) { (void)Output(argv); }

FileIdentity IdentityOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path);
  FileIdentity id;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.links = st.st_nlink;
  id.mode = st.st_mode;
  id.uid = st.st_uid;
  id.gid = st.st_gid;
  id.acl = Output({"/usr/bin/getfacl", "-c", "-n", path});
  id.xattrs = WithoutFirstLine(Output({"/usr/bin/getfattr", "-d", "-m", "^user\\.", path}));
  return id;
}

const uint8_t kSpacesGroup[17] = {0x00, 0xF0, 0xFF, 0xF0, 0xFF, 0xF0, 0xFF, 0xF0, 0xFF,
                                  0xF0, 0xFF, 0xF0, 0xFF, 0xF0, 0xFF, 0xF0, 0xFF};

void WriteLongExpansion(const std::string& path, size_t packedBytes) {
  uint8_t header[szdd::kHeaderSize];
  szdd::Header h;
  h.length = 0xFFFFFFFF;
  szdd::WriteHeader(h, header);
  std::string data(reinterpret_cast<const char*>(header), sizeof header);
  // Whole groups are appended, so the last one can pass packedBytes by up to 16 bytes.
  data.reserve(packedBytes + sizeof kSpacesGroup);
  while (data.size() < packedBytes) data.append(reinterpret_cast<const char*>(kSpacesGroup), sizeof kSpacesGroup);
  WriteBytes(path, data);
}

bool WaitUntilWriting(pid_t pid, const std::string& folder, int64_t bytes, int timeoutMs) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    // Polls the open descriptors of pid. A process that has gone gives an empty listing, so the
    // wait then lasts until the deadline.
    for (const std::string& fd : Listing(fds)) {
      char target[PATH_MAX + 1];
      ssize_t n = readlink((fds + "/" + fd).c_str(), target, PATH_MAX);
      // The slash keeps /tmp/ab from counting as a file of /tmp/a. readlink adds no terminator,
      // hence the length.
      if (n <= 0 || std::string(target, static_cast<size_t>(n)).rfind(folder + "/", 0) != 0) continue;
      struct stat st {};
      // Following the /proc link reaches the open file itself, even one that has no name in the
      // folder.
      if (stat((fds + "/" + fd).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= bytes) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

Child::Child(const std::vector<std::string>& argv) {
  // Built before the fork: in the child of a process with several threads, allocating memory could
  // wait for a lock nobody will release.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execv(args[0], args.data());
    // _exit skips the exit handlers and the buffered output the child inherited from the test
    // process.
    _exit(127);
  }
}

Child::Child(const std::function<int()>& work) {
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  // _exit ends the child without running the test's destructors, so a ScopedMount held by the
  // parent is not undone from here.
  if (pid_ == 0) _exit(work());
}

int Child::Wait(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  while (pid_ > 0) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // A raw status: exit code 3 comes back as 768, to be read with WEXITSTATUS. With pid_ now -1
      // the destructor cannot kill a process that took over the number.
      return status;
    }
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1;
}

Child::~Child() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

namespace {

std::string ReadAndRemove(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  unlink(path.c_str());
  return ss.str();
}

}  // namespace

// The output goes to files, not pipes, because nobody reads while the program runs and a full pipe
// would block it.
RunResult RunProgram(const std::vector<std::string>& argv, const std::string& stdinPath, int timeoutMs,
                     const std::string& workingFolder) {
  char outName[] = "/tmp/kestrel-run-out-XXXXXX";
  char errName[] = "/tmp/kestrel-run-err-XXXXXX";
  int outFd = mkstemp(outName), errFd = mkstemp(errName);
  if (outFd < 0 || errFd < 0) throw std::runtime_error("mkstemp failed");
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Opened before chdir, so a relative stdinPath counts from the caller's folder, while a
    // relative argv[0] counts from workingFolder.
    int inFd = open(stdinPath.c_str(), O_RDONLY);
    if (inFd < 0) _exit(126);
    if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) _exit(126);
    dup2(inFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    execv(args[0], args.data());
    _exit(127);
  }
  close(outFd);
  close(errFd);

  RunResult r;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      r.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // After a time-out both fields keep their defaults, so the SIGKILL sent here is not taken for a
  // crash of the program.
  if (!r.timedOut && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  if (!r.timedOut && WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  r.out = ReadAndRemove(outName);
  r.err = ReadAndRemove(errName);
  return r;
}

}  // namespace kestrel::test
