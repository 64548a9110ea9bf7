// Every method and header combination that our test encoders make, expanded by our decoder and by
// libmspack: both give back the input, and both read the same header.
#include <gtest/gtest.h>

#include "tests/kwaj/kwaj_test_support.h"
#include "tests/szdd/szdd_test_support.h"

namespace kestrel::kwaj::testing {
namespace {

using szdd::test::BinaryBytes;
using szdd::test::RandomBytes;
using szdd::test::TextBytes;

// Encodes inputs with the test encoders and checks that our decoder and libmspack both give them
// back. The first suite sends inputs of different kinds through the methods, running method 3 with
// several ways of storing its tables. The second keeps the text fixed and varies the header
// fields, then compares what the two readers report about them.
struct Input {
  std::string name;
  std::string data;
};

// Text, random and runs are each longer than 32768 bytes, the most that one MSZIP block holds, so
// method 4 has to write and read several blocks.
std::vector<Input> Inputs() {
  return {{"empty", ""},
          {"one byte", "x"},
          {"text", TextBytes(70000, 31)},
          {"random", RandomBytes(40000, 32)},
          {"runs", std::string(40000, '\0') + "x" + std::string(33, 'y') + std::string(5000, ' ')},
          {"binary", BinaryBytes().substr(0, 100000)}};
}

struct Case {
  std::string name;
  uint16_t method;
  // One type for each of the five tables of method 3. The default of 3 stores the lengths
  // explicitly; rows for other methods leave it alone.
  std::vector<unsigned> tableTypes = {3, 3, 3, 3, 3};
};

class KwajPeers : public ::testing::TestWithParam<Case> {};

TEST_P(KwajPeers, OursAndLibmspackExpandToTheInput) {
  szdd::test::TempFolder dir;
  for (const Input& in : Inputs()) {
    SCOPED_TRACE(in.name);
    const Bytes file = MakeFile(GetParam().method, AsBytes(in.data), {}, GetParam().tableTypes);
    Header h;
    EXPECT_EQ(Decoded(file, &h), in.data);
    EXPECT_EQ(Decoded(file, nullptr, 7), in.data);
    // Stops here if the field is missing, because the next line dereferences it. The empty input
    // must still have the field, with the value 0.
    ASSERT_TRUE(h.length.has_value());
    EXPECT_EQ(*h.length, in.data.size());
    EXPECT_EQ(WithLibmspack(dir / "", file), in.data);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, KwajPeers,
                         ::testing::Values(Case{"stored", 0}, Case{"xor", 1}, Case{"lzss", 2},
                                           Case{"lzh_explicit_lengths", 3},
                                           Case{"lzh_fixed_lengths", 3, {0, 0, 0, 0, 0}},
                                           Case{"lzh_step_lengths", 3, {1, 1, 1, 1, 1}},
                                           Case{"lzh_delta_lengths", 3, {2, 2, 2, 2, 2}},
                                           Case{"lzh_mixed", 3, {0, 1, 2, 3, 1}}, Case{"mszip", 4}),
                         [](const auto& info) { return info.param.name; });

struct Fields {
  std::string name;
  HeaderFields fields;
  // Name and extension joined by a dot, or the name alone when there is no extension.
  std::string storedName;  // what both readers make of the name fields
};

std::vector<Fields> HeaderCases() {
  HeaderFields none;
  none.length = false;
  HeaderFields all;
  all.unknown1 = 0x1234;
  all.unknown2 = Bytes{1, 2, 3, 4, 5};
  all.name = "SETUP";
  all.extension = "EXE";
  all.extraText = "Disk 1 of 3";
  // Eight and three characters are the longest parts accepted; one more in either is refused as a
  // bad header.
  HeaderFields longest = none;
  longest.name = "ABCDEFGH";
  longest.extension = "XYZ";
  HeaderFields nameOnly;
  nameOnly.name = "README";
  return {{"no_fields", none, ""},
          {"every_field", all, "SETUP.EXE"},
          {"longest_name", longest, "ABCDEFGH.XYZ"},
          {"name_only", nameOnly, "README"}};
}

class KwajHeaders : public ::testing::TestWithParam<uint16_t> {};

TEST_P(KwajHeaders, BothReadersFindTheFieldsAndTheData) {
  szdd::test::TempFolder dir;
  const std::string data = TextBytes(50000, 33);
  for (const Fields& c : HeaderCases()) {
    SCOPED_TRACE(c.name);
    const Bytes file = MakeFile(GetParam(), AsBytes(data), c.fields);
    Header h;
    EXPECT_EQ(Decoded(file, &h), data);
    EXPECT_EQ(h.method, GetParam());
    EXPECT_EQ(h.length.has_value(), c.fields.length);
    EXPECT_EQ(StoredName(h), c.storedName);
    // A header without extra text reads as an empty string, so a missing text and an empty one
    // look alike here.
    EXPECT_EQ(h.extraText, c.fields.extraText.value_or(""));
    std::string line;
    EXPECT_EQ(WithLibmspack(dir / "", file, &line), data);
    // A missing length or extra text is written as 0 and a missing name as a dash. With all fields
    // set, method 0 gives "method 0 length 50000 name SETUP.EXE extra 11".
    EXPECT_EQ(line, "method " + std::to_string(GetParam()) + " length " +
                        std::to_string(c.fields.length ? data.size() : 0) + " name " +
                        (c.storedName.empty() ? "-" : c.storedName) + " extra " +
                        std::to_string(c.fields.extraText ? c.fields.extraText->size() : 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, KwajHeaders, ::testing::Values(0, 1, 2, 3, 4),
                         [](const auto& info) { return "method" + std::to_string(info.param); });

}  // namespace
}  // namespace kestrel::kwaj::testing
