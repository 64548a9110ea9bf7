// The LZ layer's main paths: expansion, plain copies, peers' files, replacing, handles.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "platform/linux/lz_expand.h"
#include "platform/lz.h"
#include "tests/lz/lz_test_support.h"
#include "tests/support/peer_programs.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

using namespace kestrel::platform;

struct Input {
  const char* name;
  std::string data;
};

std::vector<Input> Inputs() {
  return {
      {"empty", ""},
      {"one byte", "x"},
      {"fifteen bytes", "fifteen bytes!!"},
      {"one ring and one", TextBytes(4097)},
      {"spaces", std::string(10000, ' ')},
      {"text", TextBytes(300000)},
      {"random", RandomBytes(200000, 1)},
  };
}

TEST(LzCopy, ExpandsWhatTheEncoderWroteAndCountsTheBytes) {
  TempDir dir;
  for (const Input& in : Inputs()) {
    SCOPED_TRACE(in.name);
    WriteBytes(dir / "in._", Encoded(in.data, 'T'));
    EXPECT_EQ(ExpandFile(dir / "in._", dir / "out"), static_cast<int64_t>(in.data.size()));
    EXPECT_EQ(ReadWholeFile(dir / "out"), in.data);
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in._", "out"}));
  }
}

TEST(LzCopy, CopiesSourcesThatAreNotCompressedUnchanged) {
  TempDir dir;
  const std::vector<Input> plain = {
      {"empty", ""},
      {"a prefix of the signature", "SZD"},
      {"signature in lower case", "szdd\x88\xF0\x27\x33" "A\0\0\0\0\0"},
      {"fourteen bytes", "not compressed"},
      {"random", "R" + RandomBytes(700000, 2)},
  };
  for (const Input& in : plain) {
    SCOPED_TRACE(in.name);
    WriteBytes(dir / "plain", in.data);
    EXPECT_EQ(ExpandFile(dir / "plain", dir / "out"), static_cast<int64_t>(in.data.size()));
    EXPECT_EQ(ReadWholeFile(dir / "out"), in.data);
  }
}

TEST(LzCopy, ExpandsFilesWrittenByMscompress) {
  const std::string missing = MissingPeers();
  ASSERT_TRUE(missing.empty()) << missing;
  TempDir dir;
  std::ifstream ls("/bin/ls", std::ios::binary);
  std::string binary((std::istreambuf_iterator<char>(ls)), {});
  const std::vector<Input> inputs = {
      {"sixteen bytes", "sixteen bytes.\r\n"},
      {"text", TextBytes(100000)},
      {"binary", binary},
      {"random", RandomBytes(50000, 3)},
  };
  for (const Input& in : inputs) {
    SCOPED_TRACE(in.name);
    WriteBytes(dir / "peer.txt", in.data);
    RunResult r = RunProgram({"/usr/bin/mscompress", dir / "peer.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ExpandFile(dir / "peer.txt_", dir / "out"), static_cast<int64_t>(in.data.size()));
    EXPECT_EQ(ReadWholeFile(dir / "out"), in.data);
    unlink((dir / "peer.txt_").c_str());
  }
}

TEST(LzCopy, ReplacesAnExistingDestinationKeepingItsPermissions) {
  TempDir dir;
  WriteBytes(dir / "in._", Encoded("new content"));
  WriteBytes(dir / "out", "old content that is longer");
  chmod((dir / "out").c_str(), 0640);
  EXPECT_EQ(ExpandFile(dir / "in._", dir / "out"), 11);
  EXPECT_EQ(ReadWholeFile(dir / "out"), "new content");
  struct stat st {};
  ASSERT_EQ(stat((dir / "out").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in._", "out"}));
}

TEST(LzCopy, WritesThroughALinkToAnExistingFile) {
  TempDir dir;
  WriteBytes(dir / "in._", Encoded("through the link"));
  WriteBytes(dir / "target", "old");
  ASSERT_EQ(symlink("target", (dir / "link").c_str()), 0);
  EXPECT_EQ(ExpandFile(dir / "in._", dir / "link"), 16);
  EXPECT_EQ(ReadWholeFile(dir / "target"), "through the link");
  struct stat st {};
  ASSERT_EQ(lstat((dir / "link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(LzCopy, ExpandsOntoItsOwnSourceWithoutLosingIt) {
  TempDir dir;
  const std::string data = TextBytes(500000);
  // The same path: the source is read in full before it is replaced.
  WriteBytes(dir / "self._", Encoded(data));
  EXPECT_EQ(ExpandFile(dir / "self._", dir / "self._"), static_cast<int64_t>(data.size()));
  EXPECT_EQ(ReadWholeFile(dir / "self._"), data);

  // A hard link to the source: the link's name gets the expansion, the source stays compressed.
  const std::string packed = Encoded(data);
  WriteBytes(dir / "src._", packed);
  ASSERT_EQ(link((dir / "src._").c_str(), (dir / "hard").c_str()), 0);
  EXPECT_EQ(ExpandFile(dir / "src._", dir / "hard"), static_cast<int64_t>(data.size()));
  EXPECT_EQ(ReadWholeFile(dir / "hard"), data);
  EXPECT_EQ(ReadWholeFile(dir / "src._"), packed);

  // A damaged source copied onto itself stays as it was.
  std::string cut = packed.substr(0, packed.size() / 2);
  WriteBytes(dir / "cut._", cut);
  EXPECT_EQ(ExpandFile(dir / "cut._", dir / "cut._"), LZERROR_READ);
  EXPECT_EQ(ReadWholeFile(dir / "cut._"), cut);
}

// The largest length a header can declare, 4 GiB - 1, is expanded in full and counted exactly (no
// 32-bit count turning negative, which would read as an error code). The source is made as it is
// read: the header, then groups of eight 18-byte matches of spaces, more than are needed.
TEST(LzCopy, TheLargestDeclaredLengthExpandsInFullAndCountsExactly) {
  uint8_t header[szdd::kHeaderSize];
  szdd::Header h;
  h.length = 0xFFFFFFFF;
  szdd::WriteHeader(h, header);
  uint64_t read = 0;
  auto reader = [&](uint8_t* buf, size_t n) {
    for (size_t i = 0; i < n; ++i, ++read)
      buf[i] = read < sizeof header ? header[read] : kSpacesGroup[(read - sizeof header) % sizeof kSpacesGroup];
    return n;
  };
  uint64_t written = 0;
  bool spaces = true;
  auto writer = [&](const uint8_t* buf, size_t n) {
    written += n;
    spaces = spaces && buf[0] == ' ' && buf[n - 1] == ' ';
  };
  const ExpandResult r = ExpandStream(reader, writer);
  EXPECT_EQ(r.result, int64_t{0xFFFFFFFF});
  EXPECT_EQ(written, uint64_t{0xFFFFFFFF});
  EXPECT_TRUE(spaces);
}

TEST(LzOpen, FailsWithNegativeCodesAndTheSystemsReason) {
  TempDir dir;
  dir.MakeFolder("folder");
  OFSTRUCT record;
  struct Case {
    const char* name;
    std::string path;
    uint16_t style;
    int32_t code;
    int error;
  };
  const Case cases[] = {
      {"missing source", dir / "missing", OF_READ, LZERROR_BADINHANDLE, ENOENT},
      {"folder as source", dir / "folder", OF_READ, LZERROR_BADINHANDLE, EISDIR},
      {"missing destination folder", dir / "nowhere/out", OF_CREATE, LZERROR_BADOUTHANDLE, ENOENT},
      {"folder as destination", dir / "folder", OF_CREATE, LZERROR_BADOUTHANDLE, EISDIR},
      {"empty path", "", OF_READ, LZERROR_BADVALUE, ENOENT},
      {"unknown style", dir / "folder", 0x0002, LZERROR_BADVALUE, EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LZOpenFileA(c.path, record, c.style), c.code);
    EXPECT_EQ(record.path, c.path);
    EXPECT_EQ(record.error, c.error);
  }
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"folder"}));
  EXPECT_EQ(Listing(dir / "folder"), (std::vector<std::string>{}));
}

TEST(LzHandles, MisusedHandlesFailAndLeaveNothingBehind) {
  TempDir dir;
  WriteBytes(dir / "in._", Encoded("data"));
  OFSTRUCT record;

  // A source that failed to open: the destination is created, the copy fails, closing removes it.
  int32_t in = LZOpenFileA(dir / "missing", record, OF_READ);
  int32_t out = LZOpenFileA(dir / "out", record, OF_CREATE);
  ASSERT_GE(out, 0);
  EXPECT_EQ(LZCopy(in, out), LZERROR_BADINHANDLE);
  LZClose(in);
  LZClose(out);
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in._"}));

  in = LZOpenFileA(dir / "in._", record, OF_READ);
  out = LZOpenFileA(dir / "out", record, OF_CREATE);
  ASSERT_GE(in, 0);
  EXPECT_EQ(LZCopy(in, -2), LZERROR_BADOUTHANDLE);
  EXPECT_EQ(LZCopy(in, in), LZERROR_BADOUTHANDLE);  // a source is not a destination
  EXPECT_EQ(LZCopy(out, out), LZERROR_BADINHANDLE);  // nor the other way round
  EXPECT_EQ(LZCopy(in, out), 4);
  EXPECT_EQ(LZCopy(in, out), LZERROR_BADOUTHANDLE);  // a destination takes one copy
  LZClose(in);
  LZClose(out);
  LZClose(out);  // closing twice, or closing an error code, is harmless
  LZClose(-1);
  EXPECT_EQ(LZCopy(in, out), LZERROR_BADINHANDLE);
  EXPECT_EQ(ReadWholeFile(dir / "out"), "data");

  // A destination never copied to creates nothing and leaves an existing file alone.
  out = LZOpenFileA(dir / "out", record, OF_CREATE);
  int32_t fresh = LZOpenFileA(dir / "fresh", record, OF_CREATE);
  ASSERT_GE(fresh, 0);
  LZClose(out);
  LZClose(fresh);
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in._", "out"}));
  EXPECT_EQ(ReadWholeFile(dir / "out"), "data");
}

}  // namespace
}  // namespace kestrel::test
