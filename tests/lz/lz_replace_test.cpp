// Replacing an existing file keeps the file (its inode, links, mode, owner, ACLs, extended
// attributes), a read-only folder does not matter when the file can be written, a full disk fails
// before the old content is touched, and nothing is left behind by a failure or a kill, also on a
// file system without unnamed temporary files.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/linux/lz_failure.h"
#include "platform/linux/lz_interruptions.h"
#include "platform/lz.h"
#include "tests/lz/lz_test_support.h"
#include "tests/support/privileges.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

using namespace kestrel::platform;
using Names = std::vector<std::string>;

// folder/old with a second hard link folder/other, mode 0640, an ACL entry, a user attribute and,
// where this process may, the owner nobody.
void MakeRichFile(const std::string& folder, const std::string& content) {
  const std::string old = folder + "/old";
  WriteBytes(old, content);
  ASSERT_EQ(link(old.c_str(), (folder + "/other").c_str()), 0);
  ASSERT_EQ(chmod(old.c_str(), 0640), 0);
  MustRun({"/usr/bin/setfacl", "-m", "u:65534:rw", old});
  MustRun({"/usr/bin/setfattr", "-n", "user.origin", "-v", "setup disk 1", old});
  if (CannotGiveFilesToNobody(folder).empty()) {
    ASSERT_EQ(chown(old.c_str(), 65534, static_cast<gid_t>(-1)), 0);
  }
}

TEST(LzReplace, AnExistingDestinationKeepsItsIdentity) {
  TempDir dir;
  const std::string folder = dir.MakeFolder("out");
  for (const std::string& fresh : {std::string("short"), TextBytes(300000), std::string()}) {
    SCOPED_TRACE(fresh.size());
    MakeRichFile(folder, TextBytes(100000));
    const FileIdentity before = IdentityOf(folder + "/old");
    ASSERT_NE(before.acl.find("user:65534:rw-"), std::string::npos) << before.acl;
    ASSERT_NE(before.xattrs.find("user.origin=\"setup disk 1\""), std::string::npos) << before.xattrs;
    WriteBytes(dir / "in._", Encoded(fresh));

    EXPECT_EQ(ExpandFile(dir / "in._", folder + "/old"), static_cast<int64_t>(fresh.size()));
    EXPECT_TRUE(ReadWholeFile(folder + "/old") == fresh);
    EXPECT_TRUE(ReadWholeFile(folder + "/other") == fresh);  // the same file by its other name
    EXPECT_EQ(IdentityOf(folder + "/old"), before);
    EXPECT_EQ(Listing(folder), (Names{"old", "other"}));
    unlink((folder + "/old").c_str());
    unlink((folder + "/other").c_str());
  }
}

TEST(LzReplace, AWritableFileInAReadOnlyFolderIsReplacedInPlace) {
  TempDir dir;
  const std::string folder = dir.MakeFolder("ro");
  WriteBytes(folder + "/old", "old content");
  WriteBytes(folder + "/self._", Encoded("expanded"));
  const std::string selfBefore = ReadWholeFile(folder + "/self._");
  ReadOnlyFolder ro(folder, folder + "/old");
  if (!ro.error().empty()) GTEST_SKIP() << "no read-only folder here: " << ro.error();
  const FileIdentity before = IdentityOf(folder + "/old");
  const std::string data = TextBytes(200000);
  WriteBytes(dir / "in._", Encoded(data));

  EXPECT_EQ(ExpandFile(dir / "in._", folder + "/old"), static_cast<int64_t>(data.size()));
  EXPECT_TRUE(ReadWholeFile(folder + "/old") == data);
  EXPECT_EQ(IdentityOf(folder + "/old"), before);

  // A new file cannot be made there, and a source is replaced only by a new file in its place.
  OFSTRUCT record;
  EXPECT_EQ(LZOpenFileA(folder + "/new", record, OF_CREATE), LZERROR_BADOUTHANDLE);
  EXPECT_TRUE(record.error == EACCES || record.error == EROFS) << record.error;
  EXPECT_LT(ExpandFile(folder + "/self._", folder + "/self._"), 0);
  EXPECT_EQ(ReadWholeFile(folder + "/self._"), selfBefore);
  EXPECT_EQ(Listing(folder), (Names{"old", "self._"}));
}

TEST(LzReplace, AFullDiskFailsBeforeTheOldContentIsTouched) {
  TempDir dir;
  const std::string folder = dir.MakeFolder("small");
  ScopedMount small = ScopedMount::SmallFileSystem(folder, 4 << 20);
  if (!small.error().empty()) GTEST_SKIP() << "no small file system here: " << small.error();
  // The new content fits beside the old one, but not twice: the copy into the old file cannot
  // have its room.
  const std::string old = RandomBytes(1 << 20, 11), fresh = "R" + RandomBytes((5 << 19) - 1, 12);
  WriteBytes(folder + "/old", old);
  WriteBytes(dir / "plain", fresh);
  const FileIdentity before = IdentityOf(folder + "/old");

  OFSTRUCT record;
  int32_t in = LZOpenFileA(dir / "plain", record, OF_READ);
  int32_t out = LZOpenFileA(folder + "/old", record, OF_CREATE);
  ASSERT_GE(out, 0);
  EXPECT_EQ(LZCopy(in, out), LZERROR_WRITE);
  EXPECT_EQ(LZLastFailure().sysError, ENOSPC);
  LZClose(in);
  LZClose(out);
  EXPECT_TRUE(ReadWholeFile(folder + "/old") == old);
  EXPECT_EQ(IdentityOf(folder + "/old"), before);
  EXPECT_EQ(Listing(folder), (Names{"old"}));

  // With room for both, the same copy succeeds in place.
  WriteBytes(dir / "plain", fresh.substr(0, 1 << 20));
  EXPECT_EQ(ExpandFile(dir / "plain", folder + "/old"), 1 << 20);
  EXPECT_EQ(IdentityOf(folder + "/old"), before);
}

TEST(LzReplace, WithoutUnnamedFilesANamedTemporaryFileServesAndGoes) {
  TempDir dir;
  const std::string folder = dir.MakeFolder("fuse");
  ScopedMount fuse = ScopedMount::WithoutUnnamedFiles(folder);
  if (!fuse.error().empty()) GTEST_SKIP() << "no file system without unnamed files here: " << fuse.error();
  const std::string data = TextBytes(300000);
  WriteBytes(dir / "in._", Encoded(data));
  WriteBytes(dir / "cut._", Encoded(data).substr(0, 5000));
  MakeRichFile(folder, "old");
  const FileIdentity before = IdentityOf(folder + "/old");

  EXPECT_EQ(ExpandFile(dir / "in._", folder + "/new"), static_cast<int64_t>(data.size()));
  EXPECT_EQ(ExpandFile(dir / "in._", folder + "/old"), static_cast<int64_t>(data.size()));
  EXPECT_EQ(ExpandFile(dir / "cut._", folder + "/old"), LZERROR_READ);
  EXPECT_EQ(ExpandFile(dir / "cut._", folder + "/failed"), LZERROR_READ);
  EXPECT_TRUE(ReadWholeFile(folder + "/new") == data);
  EXPECT_TRUE(ReadWholeFile(folder + "/old") == data);
  EXPECT_EQ(IdentityOf(folder + "/old"), before);
  EXPECT_EQ(Listing(folder), (Names{"new", "old", "other"}));
}

// A process expanding through the LZ layer (as the window's Expand does) is killed while it
// writes: neither a new nor an existing destination shows anything of it.
TEST(LzInterrupted, AKilledExpansionLeavesNothing) {
  TempDir dir;
  const std::string source = dir.MakeFolder("src") + "/long._", folder = dir.MakeFolder("out");
  WriteLongExpansion(source, 48 << 20);
  WriteBytes(folder + "/old", "old content");
  for (const char* name : {"new", "old"}) {
    SCOPED_TRACE(name);
    Child child([&] { return ExpandFile(source, folder + "/" + name) < 0 ? 1 : 0; });
    ASSERT_TRUE(WaitUntilWriting(child.pid(), folder, 8 << 20, 20000)) << "the expansion did not start writing";
    kill(child.pid(), SIGKILL);
    const int status = child.Wait(20000);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(Listing(folder), (Names{"old"}));
    EXPECT_EQ(ReadWholeFile(folder + "/old"), "old content");
  }
}

// The signal clean-up itself: a remembered temporary file goes with the signal, and a signal during
// a commit waits until the commit is done; either way the process ends by that signal.
TEST(LzInterrupted, SignalsRemoveTemporaryFilesAndWaitForACommit) {
  TempDir dir;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    const std::string temp = dir / "temp", survived = dir / "survived";
    Child remover([&] {
      WriteBytes(temp, "partial");
      RememberTemp(temp);
      raise(sig);
      return 0;
    });
    int status = remover.Wait(20000);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_FALSE(PathExists(temp));

    Child committer([&] {
      {
        InterruptHold hold;
        raise(sig);
        WriteBytes(survived, "the commit went on");
      }
      return 0;  // never reached: the held signal ends the process here
    });
    status = committer.Wait(20000);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(ReadWholeFile(survived), "the commit went on");
    unlink(survived.c_str());
  }
}

}  // namespace
}  // namespace kestrel::test
