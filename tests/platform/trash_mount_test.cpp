// The trash for files on other mounts: a tmpfs (or a bind mount) made in a mount namespace of the
// test's own, where the system lets the test make one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/linux/freedesktop_trash.h"
#include "platform/linux/linux_file_operation.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace kestrel::platform {
namespace {

using test::PathExists;
using test::ReadWholeFile;
using test::TempDir;
namespace fs = std::filesystem;

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteProc(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// Puts the whole test process into a mount namespace of its own, once: directly where the process
// may (root), else inside a user namespace that maps the user to itself. Returns why not, or "".
std::string EnterOwnMountNamespace() {
  static const std::string result = []() -> std::string {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWNS) != 0) {
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return Errno("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
      if (!WriteProc("/proc/self/setgroups", "deny") ||
          !WriteProc("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
          !WriteProc("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
        return Errno("mapping the user into its namespace");
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Errno("making the mounts private");
    return {};
  }();
  return result;
}

// A mount on a folder for one test, detached when the test ends.
class Mounted {
 public:
  Mounted(const std::string& folder, const char* source, const char* type, unsigned long flags) : folder_(folder) {
    if ((error_ = EnterOwnMountNamespace()).empty() && mount(source, folder.c_str(), type, flags, nullptr) != 0)
      error_ = Errno(std::string("mounting ") + (type ? type : "a bind mount"));
  }
  ~Mounted() {
    if (error_.empty()) umount2(folder_.c_str(), MNT_DETACH);
  }
  const std::string& error() const { return error_; }

 private:
  std::string folder_;
  std::string error_;
};

struct OtherMount : ::testing::Test {
  TempDir t;
  std::string data = t / "data";  // the home trash's folder: never made by these tests
  std::string mnt = t.MakeFolder("mnt");
  std::string uid = std::to_string(getuid());
  test::ScopedEnv dataEnv{"XDG_DATA_HOME", data.c_str()};
  // The lines of a .trashinfo around a Path= value.
  static std::string InfoFor(const std::string& relativeEncoded) {
    return "\nPath=" + relativeEncoded + "\nDeletionDate=";
  }
};

TEST_F(OtherMount, TmpfsGetsItsOwnTrashWithARelativePath) {
  Mounted tmpfs(mnt, "tmpfs", "tmpfs", 0);
  if (!tmpfs.error().empty()) GTEST_SKIP() << "no tmpfs can be mounted here: " << tmpfs.error();
  const std::string file = t.MakeFile("mnt/sub/f x.txt", "on the mount");

  TrashOutcome out = MoveToTrash(file);
  ASSERT_TRUE(out.moved) << out.reason;
  const std::string trash = mnt + "/.Trash-" + uid;
  EXPECT_EQ(out.trashFolder, trash);
  EXPECT_EQ(ReadWholeFile(trash + "/files/f x.txt"), "on the mount");
  EXPECT_NE(ReadWholeFile(trash + "/info/f x.txt.trashinfo").find(InfoFor("sub/f%20x.txt")), std::string::npos);
  EXPECT_FALSE(PathExists(file));
  EXPECT_FALSE(PathExists(data));  // nothing went to, or was made in, the home trash
}

TEST_F(OtherMount, SharedStickyTrashIsUsedAndAnUnsafeOneIsPassedOver) {
  Mounted tmpfs(mnt, "tmpfs", "tmpfs", 0);
  if (!tmpfs.error().empty()) GTEST_SKIP() << "no tmpfs can be mounted here: " << tmpfs.error();
  struct Case {
    const char* what;
    std::function<void()> make;
    bool shared;
  } cases[] = {
      {"sticky", [&] { fs::create_directory(mnt + "/.Trash"); chmod((mnt + "/.Trash").c_str(), 01777); }, true},
      {"not sticky", [&] { fs::create_directory(mnt + "/.Trash"); chmod((mnt + "/.Trash").c_str(), 0777); }, false},
      {"a link to a sticky folder",
       [&] {
         fs::create_directory(mnt + "/elsewhere");
         chmod((mnt + "/elsewhere").c_str(), 01777);
         fs::create_directory_symlink(mnt + "/elsewhere", mnt + "/.Trash");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(mnt)) fs::remove_all(e.path());
    c.make();
    const std::string file = t.MakeFile("mnt/f", "x");
    TrashOutcome out = MoveToTrash(file);
    ASSERT_TRUE(out.moved) << out.reason;
    EXPECT_EQ(out.trashFolder, c.shared ? mnt + "/.Trash/" + uid : mnt + "/.Trash-" + uid);
    EXPECT_EQ(ReadWholeFile(out.trashFolder + "/files/f"), "x");
    EXPECT_NE(ReadWholeFile(out.trashFolder + "/info/f.trashinfo").find(InfoFor("f")), std::string::npos);
    EXPECT_FALSE(PathExists(mnt + "/elsewhere/" + uid));
  }
}

TEST_F(OtherMount, WithoutATrashOnItsFileSystemTheFileStaysWhereItWas) {
  Mounted tmpfs(mnt, "tmpfs", "tmpfs", 0);
  if (!tmpfs.error().empty()) GTEST_SKIP() << "no tmpfs can be mounted here: " << tmpfs.error();
  // The trash's place is taken by a plain file.
  t.MakeFile("mnt/.Trash-" + uid, "not a folder");
  const std::string file = t.MakeFile("mnt/f", "stays");
  TrashOutcome out = MoveToTrash(file);
  EXPECT_FALSE(out.moved);
  EXPECT_NE(out.reason.find("no trash folder can be had on its file system (" + mnt + ")"), std::string::npos)
      << out.reason;
  EXPECT_EQ(ReadWholeFile(file), "stays");
  EXPECT_FALSE(PathExists(data));

  // A read-only mount: nothing can be made or renamed there.
  ASSERT_EQ(mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  out = MoveToTrash(file);
  EXPECT_FALSE(out.moved);
  EXPECT_EQ(ReadWholeFile(file), "stays");
  EXPECT_FALSE(PathExists(data));
}

TEST_F(OtherMount, BindMountOnTheHomesFileSystemUsesItsOwnTrash) {
  // Same device as the home trash, yet a rename across the mount point fails (EXDEV).
  const std::string source = t.MakeFolder("source");
  Mounted bind(mnt, source.c_str(), nullptr, MS_BIND);
  if (!bind.error().empty()) GTEST_SKIP() << "no bind mount can be made here: " << bind.error();
  const std::string file = t.MakeFile("mnt/f", "bound");

  TrashOutcome out = MoveToTrash(file);
  ASSERT_TRUE(out.moved) << out.reason;
  EXPECT_EQ(out.trashFolder, mnt + "/.Trash-" + uid);
  EXPECT_EQ(ReadWholeFile(source + "/.Trash-" + uid + "/files/f"), "bound");
  EXPECT_TRUE(fs::is_empty(data + "/Trash/info"));  // made on the way, but no .trashinfo left in it
}

// A folder that cannot be changed lets no file out: the reason says so, and the shell's box says
// that the file stays.
TEST_F(OtherMount, AFileInAFolderThatCannotBeChangedStaysWithThatReason) {
  Mounted tmpfs(mnt, "tmpfs", "tmpfs", 0);
  if (!tmpfs.error().empty()) GTEST_SKIP() << "no tmpfs can be mounted here: " << tmpfs.error();
  const std::string file = t.MakeFile("mnt/sub/report.doc", "kept");
  ASSERT_EQ(mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << Errno("read-only remount");

  TrashOutcome out = MoveToTrash(file);
  EXPECT_FALSE(out.moved);
  EXPECT_EQ(out.reason, "its folder " + mnt + "/sub cannot be changed: Read-only file system");
  EXPECT_EQ(TrashFailureText({TrashFailure{file, out.reason}}),
            "'report.doc' cannot be moved to the trash: its folder " + mnt +
                "/sub cannot be changed: Read-only file system.\nThe file stays where it was.");
  EXPECT_EQ(ReadWholeFile(file), "kept");
  EXPECT_FALSE(PathExists(data));
}

}  // namespace
}  // namespace kestrel::platform
