// Our tools against independent implementations of the format: what compress.exe writes, 7-Zip,
// msexpand and libmspack read back; what mscompress writes, expand reads back.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/lz/lz_test_support.h"
#include "tests/support/peer_programs.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

// The inputs range from a single byte to text, a real program and random bytes, which hardly
// compress. If /bin/ls cannot be opened, that input is empty.
std::vector<std::pair<const char*, std::string>> Inputs() {
  std::ifstream ls("/bin/ls", std::ios::binary);
  std::string binary((std::istreambuf_iterator<char>(ls)), {});
  return {{"one byte", "x"}, {"text", TextBytes(200000)}, {"binary", binary}, {"random", RandomBytes(60000, 8)}};
}

TEST(ToolsPeers, PeersReadWhatCompressWrites) {
  const std::string missing = MissingPeers();
  // A missing peer program fails the test instead of skipping it.
  ASSERT_TRUE(missing.empty()) << missing;
  TempDir dir;
  for (const auto& [name, data] : Inputs()) {
    SCOPED_TRACE(name);
    WriteBytes(dir / "in", data);
    RunResult c = RunProgram({COMPRESS_EXE, "-r", dir / "in", dir / "in._"});
    ASSERT_EQ(c.exitCode, 0) << c.err;

    // With -so 7-Zip writes the expanded bytes to standard output, so they are compared without a
    // file between.
    RunResult sevenZip = RunProgram({"/usr/bin/7zz", "e", "-so", dir / "in._"});
    EXPECT_EQ(sevenZip.exitCode, 0) << sevenZip.err;
    // EXPECT_TRUE on the comparison keeps a mismatch from printing both contents, up to 200000
    // bytes each.
    EXPECT_TRUE(sevenZip.out == data) << "7zz gave " << sevenZip.out.size() << " bytes";

    RunResult ms = RunProgram({"/usr/bin/msexpand"}, dir / "in._");
    EXPECT_EQ(ms.exitCode, 0) << ms.err;
    EXPECT_TRUE(ms.out == data) << "msexpand gave " << ms.out.size() << " bytes";

    RunResult mspack = RunProgram({MSPACK_EXPAND, dir / "in._", dir / "mspack.out"});
    EXPECT_EQ(mspack.exitCode, 0) << mspack.err;
    EXPECT_TRUE(ReadWholeFile(dir / "mspack.out") == data);
  }
}

TEST(ToolsPeers, ExpandReadsWhatMscompressWrites) {
  const std::string missing = MissingPeers();
  ASSERT_TRUE(missing.empty()) << missing;
  TempDir dir;
  for (const auto& [name, data] : Inputs()) {
    if (data.size() < 16) continue;  // mscompress damages inputs of 1 to 15 bytes
    SCOPED_TRACE(name);
    WriteBytes(dir / "in", data);
    RunResult c = RunProgram({"/usr/bin/mscompress", dir / "in"});
    ASSERT_EQ(c.exitCode, 0) << c.err;
    // mscompress is given no output name; it appends an underscore itself, so "in" becomes "in_".
    RunResult e = RunProgram({EXPAND_EXE, dir / "in_", dir / "back"});
    EXPECT_EQ(e.exitCode, 0) << e.err;
    EXPECT_TRUE(ReadWholeFile(dir / "back") == data);
    // Removed so that the next round cannot read this round's output.
    unlink((dir / "in_").c_str());
  }
}

}  // namespace
}  // namespace kestrel::test
