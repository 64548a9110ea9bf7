// Independent readers and writers: 7-Zip, msexpand and libmspack expand our files to the input, and
// our decoder expands what mscompress writes; ours are never the larger.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/peer_programs.h"
#include "tests/szdd/szdd_test_support.h"

namespace kestrel::szdd::test {
namespace {

struct Input {
  std::string name;
  std::string data;
};

std::vector<Input> Inputs() {
  std::vector<Input> inputs;
  for (size_t n = 1; n <= 20; ++n) inputs.push_back({"text" + std::to_string(n), TextBytes(n, 20)});
  for (size_t n : {4095, 4096, 4097}) inputs.push_back({"random" + std::to_string(n), RandomBytes(n, 21)});
  const std::string noise = RandomBytes(4096, 22);
  inputs.push_back({"distance 4096", noise + noise.substr(0, 300) + RandomBytes(100, 23)});
  inputs.push_back({"spaces then text", std::string(5000, ' ') + TextBytes(20000, 24)});
  inputs.push_back({"runs", std::string(50000, '\0') + "x" + std::string(3, '\0') + std::string(40000, 'y')});
  inputs.push_back({"text", TextBytes(300000, 25)});
  inputs.push_back({"binary", BinaryBytes()});
  inputs.push_back({"random", RandomBytes(200000, 26)});
  return inputs;
}

// What each reader makes of an SZDD file, or a note when it fails.
std::string With7Zip(const TempFolder& dir, const std::string& packed) {
  const std::string out = dir / "7z.out";
  if (RunProgram({"7zz", "e", "-so", packed}, {}, out) != 0) return "<7zz failed>";
  return FileBytes(out);
}

std::string WithMsexpand(const TempFolder& dir, const std::string& packed) {
  const std::string out = dir / "msexpand.out";
  if (RunProgram({"msexpand"}, packed, out) != 0) return "<msexpand failed>";
  return FileBytes(out);
}

std::string WithLibmspack(const TempFolder& dir, const std::string& packed) {
  const std::string out = dir / "mspack.out";
  if (RunProgram({MSPACK_PEER, packed, out}) != 0) return "<libmspack failed>";
  return FileBytes(out);
}

TEST(SzddPeers, SevenZipMsexpandAndLibmspackExpandOurFiles) {
  const std::string missing = kestrel::test::MissingPeers();
  ASSERT_TRUE(missing.empty()) << missing;
  TempFolder dir;
  for (const Input& in : Inputs()) {
    SCOPED_TRACE(in.name);
    const std::string packed = dir / "in.tx_";
    WriteFile(packed, Encoded(in.data));
    EXPECT_EQ(With7Zip(dir, packed), in.data);
    EXPECT_EQ(WithMsexpand(dir, packed), in.data);
    EXPECT_EQ(WithLibmspack(dir, packed), in.data);
  }
}

// Lengths 17 and 18 are outside what 7-Zip accepts; the other two read them.
TEST(SzddPeers, MsexpandAndLibmspackReadMatchesUpTo18) {
  const std::string missing = kestrel::test::MissingPeers();
  ASSERT_TRUE(missing.empty()) << missing;
  TempFolder dir;
  EncodeOptions options;
  options.maxMatch = 18;
  for (const Input& in : Inputs()) {
    SCOPED_TRACE(in.name);
    const std::string packed = dir / "in.tx_";
    WriteFile(packed, Encoded(in.data, options));
    EXPECT_EQ(WithMsexpand(dir, packed), in.data);
    EXPECT_EQ(WithLibmspack(dir, packed), in.data);
  }
}

// mscompress damages inputs of 1 to 15 bytes, so only longer ones serve here.
TEST(SzddPeers, WeExpandMscompressFilesAndOursAreNoLarger) {
  const std::string missing = kestrel::test::MissingPeers();
  ASSERT_TRUE(missing.empty()) << missing;
  TempFolder dir;
  for (const Input& in : Inputs()) {
    if (in.data.size() < 16) continue;
    SCOPED_TRACE(in.name);
    const std::string plain = dir / "in.txt";
    WriteFile(plain, in.data);
    std::remove((plain + "_").c_str());  // mscompress does not replace a file
    ASSERT_EQ(RunProgram({"mscompress", plain}), 0);
    const std::string theirs = FileBytes(plain + "_");
    ASSERT_GE(theirs.size(), kHeaderSize);
    EXPECT_EQ(Decoded(theirs), in.data);
    EXPECT_LE(Encoded(in.data).size(), theirs.size());
  }
}

}  // namespace
}  // namespace kestrel::szdd::test
