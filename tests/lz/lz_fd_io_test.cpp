// The codec's descriptor writer: what it writes lands whole, and the space it reserves ahead of a
// new file's end is given back at the end, without touching data it did not write.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/linux/lz_expand.h"
#include "platform/linux/lz_fd_io.h"
#include "tests/support/temp_dir.h"

namespace kestrel::platform {
namespace {

std::string Pattern(size_t n, unsigned seed) {
  std::string s(n, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (char& c : s) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  return s;
}

// Writes data through an FdWriter in pieces of `piece` bytes, then flushes.
void WriteInPieces(int fd, const std::string& data, size_t piece) {
  FdWriter writer(fd);
  const auto* p = reinterpret_cast<const uint8_t*>(data.data());
  for (size_t at = 0; at < data.size(); at += piece) writer.Write(p + at, std::min(piece, data.size() - at));
  writer.Flush();
}

TEST(FdWriter, ANewFileGetsItsBytesAndNoSpacePastTheEnd) {
  test::TempDir dir;
  // Small and large pieces, across the reservation's steps (8 MiB, growing).
  for (size_t piece : {size_t{4000}, size_t{300000}}) {
    SCOPED_TRACE(piece);
    const std::string data = Pattern(20'000'003, static_cast<unsigned>(piece));
    const std::string path = dir / ("new" + std::to_string(piece));
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    WriteInPieces(fd, data, piece);
    struct stat st {};
    ASSERT_EQ(fstat(fd, &st), 0);
    close(fd);
    EXPECT_EQ(st.st_size, static_cast<off_t>(data.size()));
    // Blocks for the bytes, and none of the 8 MiB or more reserved past them.
    EXPECT_LT(static_cast<int64_t>(st.st_blocks) * 512, static_cast<int64_t>(data.size()) + (1 << 20));
    EXPECT_TRUE(test::ReadWholeFile(path) == data);
  }
}

// Told the length to come, the writer reserves just that (one step, nothing to give back), or, for
// less than 1 MiB, nothing. Seen part-way, before the end: a reservation shows as blocks.
TEST(FdWriter, AnAnnouncedLengthIsReservedAsItIsAndASmallOneNotAtAll) {
  test::TempDir dir;
  struct Case {
    size_t length;
    int64_t leastBlocks, mostBlocks;  // bytes of blocks after the first 64 KiB are written
  } cases[] = {{100'000, 0, 1 << 19}, {3'000'000, 3'000'000, 4'000'000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string data = Pattern(c.length, 3);
    const std::string path = dir / ("announced" + std::to_string(c.length));
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    {
      FdWriter writer(fd);
      writer.Expect(c.length);
      const auto* p = reinterpret_cast<const uint8_t*>(data.data());
      writer.Write(p, 65536);
      struct stat st {};
      ASSERT_EQ(fstat(fd, &st), 0);
      if (c.leastBlocks > 0 && st.st_blocks * 512 < c.leastBlocks) {
        close(fd);
        GTEST_SKIP() << "this file system reserves no space ahead";
      }
      EXPECT_GE(static_cast<int64_t>(st.st_blocks) * 512, c.leastBlocks);
      EXPECT_LE(static_cast<int64_t>(st.st_blocks) * 512, c.mostBlocks);
      writer.Write(p + 65536, data.size() - 65536);
      writer.Flush();
    }
    close(fd);
    EXPECT_TRUE(test::ReadWholeFile(path) == data);
  }
}

TEST(FdWriter, WritingInsideAFileKeepsWhatFollows) {
  test::TempDir dir;
  const std::string old = Pattern(3'000'000, 1), part = Pattern(1'000'000, 2);
  const std::string path = dir.MakeFile("old", old);
  const int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(lseek(fd, 500'000, SEEK_SET), 500'000);
  WriteInPieces(fd, part, 70000);
  close(fd);
  EXPECT_TRUE(test::ReadWholeFile(path) == old.substr(0, 500'000) + part + old.substr(1'500'000));
}

TEST(FdWriter, APipeAndAFullDevice) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string data = Pattern(2'000'000, 3);
  std::string got;
  std::thread reader([&] {
    char buf[65536];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  });
  WriteInPieces(fds[1], data, 100000);
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_TRUE(got == data);

  const int full = open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full";
  try {
    WriteInPieces(full, data, 100000);
    ADD_FAILURE() << "writing to /dev/full succeeded";
  } catch (const IoFailure& f) {
    EXPECT_EQ(f.side, IoFailure::Write);
    EXPECT_EQ(f.sysError, ENOSPC);
  }
  close(full);
}

}  // namespace
}  // namespace kestrel::platform
