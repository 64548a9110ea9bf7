// The SZ variant: our decoder and libmspack's SZDD reader expand what our test encoder writes to
// the input; a cut file is an error, and a declared length is what is written.
#include <gtest/gtest.h>

#include "kwaj/sz_variant.h"
#include "tests/kwaj/kwaj_test_support.h"
#include "tests/szdd/szdd_test_support.h"

namespace kestrel::kwaj::testing {
namespace {

Bytes SzFile(const std::string& data, uint32_t length) { return MakeSzFile(AsBytes(data), length); }

std::string SzDecoded(const Bytes& file, size_t piece = SIZE_MAX) {
  // ParseLength has to reject a short header before the next line, which steps kHeaderSize bytes
  // into the file.
  uint32_t length = sz::ParseLength(file.data(), file.size());
  const std::string rest(file.begin() + sz::kHeaderSize, file.end());
  size_t pos = 0;
  std::string out;
  sz::DecodeBody(length, szdd::test::StringReader(rest, pos, piece), szdd::test::StringWriter(out));
  return out;
}

TEST(SzVariant, OursAndLibmspackExpandToTheInput) {
  szdd::test::TempFolder dir;
  // The inputs range from no items at all and a single literal to random bytes with few matches
  // and a long run of spaces, whose matches overlap themselves.
  for (const std::string& data : {std::string(), std::string("x"), szdd::test::TextBytes(80000, 51),
                                  szdd::test::RandomBytes(30000, 52), std::string(9000, ' ') + "end"}) {
    SCOPED_TRACE(data.size());
    const Bytes file = SzFile(data, static_cast<uint32_t>(data.size()));
    EXPECT_EQ(SzDecoded(file), data);
    // With at most 5 bytes a read, the decoder has to carry its state across reads that end inside
    // a group of items.
    EXPECT_EQ(SzDecoded(file, 5), data);
    szdd::test::WriteFile(dir / "in.tx_", AsString(file));
    ASSERT_EQ(szdd::test::RunProgram({MSPACK_SZDD_PEER, dir / "in.tx_", dir / "out"}), 0);
    EXPECT_EQ(szdd::test::FileBytes(dir / "out"), data);
  }
}

TEST(SzVariant, CutFilesAreErrorsAndTheLengthIsWhatIsWritten) {
  const std::string data = szdd::test::TextBytes(20000, 53);
  const Bytes file = SzFile(data, static_cast<uint32_t>(data.size()));
  try {
    // The header still declares all 20000 bytes, so the body runs out before that length is
    // reached.
    SzDecoded(Bytes(file.begin(), file.end() - 50));
    ADD_FAILURE() << "a cut file decoded";
  } catch (const CodecError& e) {
    EXPECT_EQ(e.code(), Error::TruncatedData);
  }
  try {
    SzDecoded(Bytes(file.begin(), file.begin() + 10));
    ADD_FAILURE() << "a cut header was read";
  } catch (const CodecError& e) {
    EXPECT_EQ(e.code(), Error::TruncatedHeader);
  }
  // The body encodes 20000 bytes but the header declares 777, and decoding stops there without an
  // error.
  EXPECT_EQ(SzDecoded(SzFile(data, 777)), data.substr(0, 777));
}

}  // namespace
}  // namespace kestrel::kwaj::testing
