// compress.exe and expand interrupted by SIGINT, SIGTERM and SIGHUP while they write a large
// output: each ends by the signal and leaves the destination folder as it was, a new destination
// absent and an existing one with its old content; also on a file system without unnamed files,
// where a named temporary file is used and removed on the signal.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/lz/lz_test_support.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

using Names = std::vector<std::string>;

struct Sources {
  std::string packed, zeros;  // a long expansion; 2 GiB of zeros to compress (sparse)
};

Sources MakeSources(const TempDir& dir) {
  Sources s{dir.MakeFolder("src") + "/long._", dir / "src/zeros"};
  WriteLongExpansion(s.packed, 48 << 20);
  int fd = open(s.zeros.c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0 || ftruncate(fd, off_t{2} << 30) != 0) throw std::runtime_error("cannot make " + s.zeros);
  close(fd);
  return s;
}

// Each tool on each signal, into a new and an existing destination of folder.
void InterruptEach(const Sources& sources, const std::string& folder) {
  WriteBytes(folder + "/old", "old content");
  const std::pair<const char*, std::string> tools[] = {{EXPAND_EXE, sources.packed}, {COMPRESS_EXE, sources.zeros}};
  for (const auto& [exe, source] : tools) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
      for (const char* name : {"new", "old"}) {
        SCOPED_TRACE(std::string(exe) + " into " + name + ", signal " + std::to_string(sig));
        Child tool({exe, source, folder + "/" + name});
        ASSERT_TRUE(WaitUntilWriting(tool.pid(), folder, 1 << 20, 30000)) << "the tool did not start writing";
        kill(tool.pid(), sig);
        const int status = tool.Wait(30000);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "wait status " << status;
        EXPECT_EQ(Listing(folder), (Names{"old"}));
        EXPECT_EQ(ReadWholeFile(folder + "/old"), "old content");
      }
    }
  }
}

TEST(ToolsInterrupted, LeaveTheFolderAsItWas) {
  TempDir dir;
  InterruptEach(MakeSources(dir), dir.MakeFolder("out"));
}

TEST(ToolsInterrupted, LeaveTheFolderAsItWasWithoutUnnamedFiles) {
  TempDir dir;
  const Sources sources = MakeSources(dir);
  const std::string folder = dir.MakeFolder("fuse");
  ScopedMount fuse = ScopedMount::WithoutUnnamedFiles(folder);
  if (!fuse.error().empty()) GTEST_SKIP() << "no file system without unnamed files here: " << fuse.error();
  InterruptEach(sources, folder);
}

}  // namespace
}  // namespace kestrel::test
