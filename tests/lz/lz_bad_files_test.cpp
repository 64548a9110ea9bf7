// Damaged compressed files: each fails with a negative code and leaves no output, except where the
// format says what to do (data after the declared length is ignored).
#include <gtest/gtest.h>

#include "platform/linux/lz_failure.h"
#include "platform/lz.h"
#include "tests/lz/lz_test_support.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

using namespace kestrel::platform;

struct BadFile {
  const char* name;
  int32_t code;
  szdd::Error fault;
};

const BadFile kBadFiles[] = {
    {"wrong-magic.tx_", LZERROR_READ, szdd::Error::NotSzdd},
    {"mode-not-A.tx_", LZERROR_UNKNOWNALG, szdd::Error::BadMode},
    {"header-cut-short.tx_", LZERROR_READ, szdd::Error::TruncatedHeader},
    {"cut-inside-match.tx_", LZERROR_READ, szdd::Error::TruncatedData},
    {"cut-after-control-byte.tx_", LZERROR_READ, szdd::Error::TruncatedData},
    {"length-larger-than-data.tx_", LZERROR_READ, szdd::Error::TruncatedData},
    {"length-ffffffff.tx_", LZERROR_READ, szdd::Error::TruncatedData},
};

TEST(LzBadFiles, EachFailsAndLeavesAnExistingDestinationUntouched) {
  TempDir dir;
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    const std::string source = std::string(LZ_BAD_FILES_DIR) + "/" + bad.name;
    EXPECT_EQ(ExpandFile(source, dir / "new"), bad.code);
    EXPECT_EQ(LZLastFailure().codecError, bad.fault);
    WriteBytes(dir / "existing", "old");
    EXPECT_EQ(ExpandFile(source, dir / "existing"), bad.code);
    EXPECT_EQ(ReadWholeFile(dir / "existing"), "old");
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"existing"}));
  }
}

TEST(LzBadFiles, DataAfterTheDeclaredLengthIsIgnored) {
  TempDir dir;
  EXPECT_EQ(ExpandFile(std::string(LZ_BAD_FILES_DIR) + "/length-smaller-than-data.tx_", dir / "out"), 5);
  EXPECT_EQ(ReadWholeFile(dir / "out"), "ABCAB");
}

TEST(LzBadFiles, EveryCutOfARealStreamFails) {
  TempDir dir;
  const std::string packed = Encoded(TextBytes(3000) + RandomBytes(300, 4));
  // Cuts shorter than 4 bytes no longer begin with "SZDD": they are plain files and copied.
  for (size_t size = 4; size < packed.size(); ++size) {
    WriteBytes(dir / "cut._", packed.substr(0, size));
    ASSERT_LT(ExpandFile(dir / "cut._", dir / "out"), 0) << "cut to " << size << " bytes";
  }
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"cut._"}));
}

}  // namespace
}  // namespace kestrel::test
