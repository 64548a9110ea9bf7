// The LZ layer against real faults (a read-only folder, a full disk, a source that cannot be read)
// and destinations that are not plain files.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/linux/lz_failure.h"
#include "platform/lz.h"
#include "tests/lz/lz_test_support.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

using namespace kestrel::platform;

// The failure has to come from opening the destination, before a byte is copied, and for a name
// that exists as well as for a new one.
TEST(LzFaults, ReadOnlyFolderFailsAtCreateAndKeepsItsFiles) {
  TempDir dir;
  WriteBytes(dir / "in._", Encoded("new"));
  std::string folder = dir.MakeFolder("ro");
  // Written before the mount is made, because afterwards nothing can be created in the folder.
  WriteBytes(folder + "/existing", "old");
  ScopedMount ro = ScopedMount::ReadOnly(folder);
  if (!ro.error().empty()) GTEST_SKIP() << "no read-only bind mount here: " << ro.error();

  for (std::string name : {"existing", "new"}) {
    SCOPED_TRACE(name);
    OFSTRUCT record;
    int32_t in = LZOpenFileA(dir / "in._", record, OF_READ);
    int32_t out = LZOpenFileA(folder + "/" + name, record, OF_CREATE);
    EXPECT_EQ(out, LZERROR_BADOUTHANDLE);
    EXPECT_EQ(record.error, EROFS);
    // The failed handle is passed on as a caller without checks would do. LZCopy must answer with
    // a negative code; which one is left open here.
    EXPECT_LT(LZCopy(in, out), 0);
    LZClose(in);
    LZClose(out);
  }
  EXPECT_EQ(ReadWholeFile(folder + "/existing"), "old");
  // Neither "new" nor a temporary file may have appeared beside the old one.
  EXPECT_EQ(Listing(folder), (std::vector<std::string>{"existing"}));
}

TEST(LzFaults, FullDiskIsAWriteErrorAndLeavesNothingBehind) {
  TempDir dir;
  // 1 << 20 is 1048576 bytes, sixteen times the 65536 bytes of the small file system, so the copy
  // must run out of space whichever source is used.
  const std::string data = RandomBytes(1 << 20, 5);
  WriteBytes(dir / "in._", Encoded(data));
  WriteBytes(dir / "plain", data);
  std::string folder = dir.MakeFolder("small");
  ScopedMount small = ScopedMount::SmallFileSystem(folder, 64 * 1024);
  if (!small.error().empty()) GTEST_SKIP() << "no small file system here: " << small.error();
  // Written after the mount, since the new tmpfs hides whatever the folder held before.
  WriteBytes(folder + "/existing", "old");

  // One source goes through the decoder and the other through the plain copy, so both ways of
  // writing meet the full disk.
  for (std::string source : {dir / "in._", dir / "plain"}) {
    for (std::string name : {"existing", "new"}) {
      SCOPED_TRACE(source + " to " + name);
      OFSTRUCT record;
      int32_t in = LZOpenFileA(source, record, OF_READ);
      int32_t out = LZOpenFileA(folder + "/" + name, record, OF_CREATE);
      ASSERT_GE(out, 0);
      EXPECT_EQ(LZCopy(in, out), LZERROR_WRITE);
      EXPECT_EQ(LZLastFailure().sysError, ENOSPC);
      LZClose(in);
      LZClose(out);
      // Checked after both closes, when the destination handle has given up its unfinished output.
      // The next round then starts from the same state.
      EXPECT_EQ(ReadWholeFile(folder + "/existing"), "old");
      EXPECT_EQ(Listing(folder), (std::vector<std::string>{"existing"}));
    }
  }
}

TEST(LzFaults, DevicesAreWrittenDirectly) {
  TempDir dir;
  WriteBytes(dir / "in._", Encoded(TextBytes(100000)));
  // Taken first and compared at the end: a temporary file made beside a device would show up as an
  // extra name.
  std::vector<std::string> devBefore = Listing("/dev");
  OFSTRUCT record;

  int32_t in = LZOpenFileA(dir / "in._", record, OF_READ);
  // /dev/full can be opened for writing, but each write to it fails with ENOSPC, so the error must
  // come from the copy.
  int32_t out = LZOpenFileA("/dev/full", record, OF_CREATE);
  ASSERT_GE(out, 0);
  EXPECT_EQ(LZCopy(in, out), LZERROR_WRITE);
  EXPECT_EQ(LZLastFailure().sysError, ENOSPC);
  LZClose(in);
  LZClose(out);

  in = LZOpenFileA(dir / "in._", record, OF_READ);
  out = LZOpenFileA("/dev/null", record, OF_CREATE);
  EXPECT_EQ(LZCopy(in, out), 100000);
  LZClose(in);
  LZClose(out);

  // Replacing the destination by renaming a finished file over it would leave a regular file here.
  // Both names must still be character devices.
  struct stat st {};
  ASSERT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(Listing("/dev"), devBefore);
}

TEST(LzFaults, PipeNamedThroughALinkIsWrittenThrough) {
  TempDir dir;
  // More than the 65536 bytes a Linux pipe holds by default, so the copy would block without a
  // thread reading at the same time.
  const std::string data = TextBytes(200000);
  WriteBytes(dir / "in._", Encoded(data));
  // An anonymous pipe, named as /dev/stdout names a shell's pipe: /proc/self/fd/N, a link to
  // "pipe:[inode]", which is no path to be opened. A reader drains it for at most 20 seconds.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string received;
  std::thread reader([&] {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char buf[65536];
    while (std::chrono::steady_clock::now() < deadline) {
      // Polling for 100 ms at a time lets the loop look at the deadline again; a plain blocking
      // read could hang the test if a write end stayed open.
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n > 0) received.append(buf, static_cast<size_t>(n));
      if (n <= 0) break;
    }
  });
  OFSTRUCT record;
  int32_t in = LZOpenFileA(dir / "in._", record, OF_READ);
  int32_t out = LZOpenFileA("/proc/self/fd/" + std::to_string(fds[1]), record, OF_CREATE);
  EXPECT_GE(out, 0) << record.error;
  EXPECT_EQ(LZCopy(in, out), static_cast<int64_t>(data.size()));
  LZClose(in);
  LZClose(out);
  // The reader sees end of file once every write end is closed, so this comes after LZClose(out)
  // and before the join.
  close(fds[1]);
  reader.join();
  close(fds[0]);
  // Compared inside EXPECT_TRUE so that a mismatch prints a size and not 200000 bytes of text.
  EXPECT_TRUE(received == data) << received.size() << " bytes received";
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in._"}));
}

TEST(LzFaults, SourceThatCannotBeReadIsAReadError) {
  TempDir dir;
  // Reading a process's memory at address 0 fails with EIO.
  OFSTRUCT record;
  int32_t in = LZOpenFileA("/proc/self/mem", record, OF_READ);
  // Opening works; the fault appears at the first read, inside LZCopy.
  ASSERT_GE(in, 0);
  int32_t out = LZOpenFileA(dir / "out", record, OF_CREATE);
  EXPECT_EQ(LZCopy(in, out), LZERROR_READ);
  EXPECT_EQ(LZLastFailure().sysError, EIO);
  LZClose(in);
  LZClose(out);
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace kestrel::test
