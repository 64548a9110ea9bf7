// The LZ layer on each compressed format it recognises (SZDD, KWAJ methods 0 to 4, SZ) and on
// plain files: a whole copy with the right byte count, damaged files failing with the right code
// and no output, and the name a KWAJ header stores.
#include <gtest/gtest.h>

#include "platform/linux/lz_failure.h"
#include "platform/lz.h"
#include "tests/kwaj/kwaj_test_support.h"
#include "tests/lz/lz_test_support.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

using namespace kestrel::platform;
using kwaj::testing::AsBytes;
using kwaj::testing::AsString;
using kwaj::testing::Bytes;
using kwaj::testing::HeaderFields;
using kwaj::testing::MakeFile;
using kwaj::testing::MakeHeader;
using kwaj::testing::MakeSzFile;

// Text that compresses well, random bytes that hardly do, then a long run of zeros, so one input
// drives matches, literals and runs. Its 60000 + 5000 + 7000 = 72000 bytes are more than a 16-bit
// count can hold, so a count that wrapped would show in the result.
const std::string kData = TextBytes(60000) + RandomBytes(5000, 9) + std::string(7000, '\0');

// Header fields with the declared length left out, so the expansion has to find its end from the
// data itself.
HeaderFields NoLength() {
  HeaderFields f;
  f.length = false;
  return f;
}

TEST(LzFormats, EachFormatExpandsToItsData) {
  TempDir dir;
  HeaderFields named;
  named.name = "SETUP";
  named.extension = "EXE";
  named.extraText = "Disk 1";
  // The first member serves as both the trace label and the source's file name, so each must be
  // unique and valid as a name. All share the destination "out": from the second round on, the
  // expansion replaces the previous format's result.
  const std::pair<std::string, std::string> files[] = {
      {"szdd", Encoded(kData)},
      {"sz", AsString(MakeSzFile(AsBytes(kData), static_cast<uint32_t>(kData.size())))},
      {"kwaj-stored", AsString(MakeFile(0, AsBytes(kData)))},
      {"kwaj-xor", AsString(MakeFile(1, AsBytes(kData)))},
      {"kwaj-lzss", AsString(MakeFile(2, AsBytes(kData)))},
      {"kwaj-lzh", AsString(MakeFile(3, AsBytes(kData)))},
      {"kwaj-mszip", AsString(MakeFile(4, AsBytes(kData)))},
      {"kwaj-lzss-every-field", AsString(MakeFile(2, AsBytes(kData), named))},
      {"kwaj-mszip-without-length", AsString(MakeFile(4, AsBytes(kData), NoLength()))},
      {"kwaj-stored-without-length", AsString(MakeFile(0, AsBytes(kData), NoLength()))},
  };
  for (const auto& [name, content] : files) {
    SCOPED_TRACE(name);
    WriteBytes(dir / name, content);
    EXPECT_EQ(ExpandFile(dir / name, dir / "out"), static_cast<int64_t>(kData.size()));
    EXPECT_EQ(ReadWholeFile(dir / "out"), kData);
  }
}

TEST(LzFormats, FilesThatOnlyLookAlikeAreCopiedUnchanged) {
  TempDir dir;
  // Near misses around the signatures: two are shorter than a whole signature, one goes on with
  // '1' after "SZ ", and one has X for J although its next four bytes match KWAJ's. A file that
  // has the opening letters right but a later magic byte wrong is an error instead, as
  // DamagedFiles shows.
  for (const std::string& content : {std::string("KWA"), std::string("SZ 1990 sales figures\n"),
                                     std::string("KWAX\x88\xF0\x27\xD1 rest"), std::string("SZ")}) {
    SCOPED_TRACE(content);
    WriteBytes(dir / "in", content);
    EXPECT_EQ(ExpandFile(dir / "in", dir / "out"), static_cast<int64_t>(content.size()));
    EXPECT_EQ(ReadWholeFile(dir / "out"), content);
  }
}

// One broken file with both answers expected for it: code is what ExpandFile returns, fault the
// finer reason in LZLastFailure().kwajError, which SZ files use too.
struct Damaged {
  std::string name;  // after its fault
  Bytes file;
  int32_t code;
  kwaj::Error fault;
};

// Drops the last `by` bytes of its own copy. `by` must not exceed the size, or the unsigned
// subtraction wraps to a huge length.
Bytes Cut(Bytes b, size_t by) {
  b.resize(b.size() - by);
  return b;
}

std::vector<Damaged> DamagedFiles() {
  const Bytes data = AsBytes(kData);
  // Byte 8, just after the eight magic bytes, is the low byte of the method. 7 lies outside the
  // known 0 to 4.
  Bytes method7 = MakeFile(2, data);
  method7[8] = 7;
  // Only the last magic byte changes. The leading "KWAJ" stays, so the file is still taken for
  // KWAJ and fails rather than being copied as plain.
  Bytes wrongMagic = MakeFile(2, data);
  wrongMagic[7] = 0;
  Bytes szWrongMagic = MakeSzFile(data, 100);
  szWrongMagic[6] = 0;
  Bytes lzhBadTable = MakeFile(3, data);
  // The size of a header with the same default fields is the offset where the data starts. It has
  // to match the header MakeFile writes, or the damage lands elsewhere.
  lzhBadTable[MakeHeader(3, {}, 0).size()] = 0xFF;  // the first table's type: 3 and bits that do not fit
  Bytes mszipNoCk = MakeFile(4, data);
  // A block starts with a two-byte size and then "CK", so offset 2 turns the C into X.
  mszipNoCk[MakeHeader(4, {}, 0).size() + 2] = 'X';
  return {
      {"kwaj-method-7", method7, LZERROR_UNKNOWNALG, kwaj::Error::UnknownMethod},
      {"kwaj-wrong-magic", wrongMagic, LZERROR_READ, kwaj::Error::WrongMagic},
      {"kwaj-header-cut-short", Cut(MakeHeader(2, {}, 10), 3), LZERROR_READ, kwaj::Error::TruncatedHeader},
      {"kwaj-lzss-cut-short", Cut(MakeFile(2, data), 50), LZERROR_READ, kwaj::Error::TruncatedData},
      {"kwaj-lzh-cut-short", Cut(MakeFile(3, data), 50), LZERROR_READ, kwaj::Error::TruncatedData},
      {"kwaj-mszip-cut-short", Cut(MakeFile(4, data), 50), LZERROR_READ, kwaj::Error::TruncatedData},
      {"kwaj-mszip-cut-short-without-length", Cut(MakeFile(4, data, NoLength()), 50), LZERROR_READ,
       kwaj::Error::TruncatedData},
      {"kwaj-mszip-block-without-ck", mszipNoCk, LZERROR_READ, kwaj::Error::BadData},
      {"kwaj-lzh-bad-table", lzhBadTable, LZERROR_READ, kwaj::Error::BadData},
      {"sz-wrong-magic", szWrongMagic, LZERROR_READ, kwaj::Error::WrongMagic},
      {"sz-header-cut-short", Cut(MakeSzFile({}, 0), 2), LZERROR_READ, kwaj::Error::TruncatedHeader},
      {"sz-cut-short", Cut(MakeSzFile(data, static_cast<uint32_t>(data.size())), 50), LZERROR_READ,
       kwaj::Error::TruncatedData},
  };
}

TEST(LzFormats, DamagedFilesFailWithTheirCodeAndLeaveNothing) {
  TempDir dir;
  for (const Damaged& d : DamagedFiles()) {
    SCOPED_TRACE(d.name);
    // Source and destination sit in separate folders, so the listing of "out" below would show a
    // leftover temporary file as well as a stray "new".
    const std::string source = dir.MakeFolder("in") + "/" + d.name;
    WriteBytes(source, AsString(d.file));
    const std::string out = dir.MakeFolder("out");
    EXPECT_EQ(ExpandFile(source, out + "/new"), d.code);
    // Read straight after the first expansion, so the reason belongs to that call and not to the
    // second one.
    EXPECT_EQ(LZLastFailure().kwajError, d.fault);
    WriteBytes(out + "/existing", "old");
    EXPECT_EQ(ExpandFile(source, out + "/existing"), d.code);
    EXPECT_EQ(ReadWholeFile(out + "/existing"), "old");
    EXPECT_EQ(Listing(out), (std::vector<std::string>{"existing"}));
  }
}

TEST(LzFormats, StoredNameIsAKwajHeadersUsableName) {
  TempDir dir;
  struct Case {
    std::string name;
    // An empty optional leaves the field out of the header, which differs from storing an empty
    // string.
    std::optional<std::string> storedName, storedExtension;
    std::string expected;
  };
  // A name and extension are joined with a dot, but an extension alone gives nothing. An unusable
  // name is dropped whole, not repaired: "../x" with "EXE" yields "", not "x.EXE".
  const Case cases[] = {
      {"name and extension", "SETUP", "EXE", "SETUP.EXE"},
      {"name alone", "README", {}, "README"},
      {"extension alone", {}, "TXT", ""},
      {"nothing stored", {}, {}, ""},
      {"a parent folder", "..", {}, ""},
      {"a path", "../x", "EXE", ""},
      {"a backslash", "A\\B", "EXE", ""},
      {"a control character", "A\tB", {}, ""},
      {"a byte outside ASCII", "CAF\xC9", "TXT", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeaderFields f;
    f.name = c.storedName;
    f.extension = c.storedExtension;
    WriteBytes(dir / "in", AsString(MakeFile(2, AsBytes("data"), f)));
    EXPECT_EQ(LZStoredName(dir / "in"), c.expected);
  }
  // Sources without a KWAJ header, a missing file and a folder all give an empty name, so a caller
  // cannot tell these cases apart by the result.
  WriteBytes(dir / "szdd", Encoded("data", 'E'));
  EXPECT_EQ(LZStoredName(dir / "szdd"), "");
  EXPECT_EQ(LZStoredName(dir / "missing"), "");
  EXPECT_EQ(LZStoredName(dir.path()), "");
}

}  // namespace
}  // namespace kestrel::test
