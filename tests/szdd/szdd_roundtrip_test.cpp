// Every input comes back byte for byte through our encoder and decoder, for each length limit and
// however the reader and writer cut the data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "szdd/encode_block.h"
#include "tests/szdd/szdd_test_support.h"

namespace kestrel::szdd::test {
namespace {

struct Input {
  std::string name;
  std::string data;
};

std::vector<Input> Inputs() {
  std::vector<Input> inputs = {{"empty", ""}};
  for (size_t n = 1; n <= 20; ++n) {
    inputs.push_back({"text" + std::to_string(n), TextBytes(n)});
    inputs.push_back({"random" + std::to_string(n), RandomBytes(n, static_cast<uint32_t>(n))});
  }
  for (size_t n : {4095, 4096, 4097}) {
    inputs.push_back({"text" + std::to_string(n), TextBytes(n, 2)});
    inputs.push_back({"random" + std::to_string(n), RandomBytes(n, 3)});
  }
  // Around the encoder's blocks and the margin it parses past each.
  constexpr size_t kOwn = kBlockOwn, kMargin = kBlockMargin;
  for (size_t n : {kOwn - 1, kOwn, kOwn + 1, kOwn + kMargin, kOwn + kMargin + 18, 2 * kOwn, 4 * kOwn + 5})
    inputs.push_back({"text" + std::to_string(n), TextBytes(n, 35)});
  inputs.push_back({"run of one byte", std::string(100000, 'a')});
  inputs.push_back({"run of zeros", std::string(70001, '\0')});
  inputs.push_back({"spaces", std::string(10000, ' ')});
  inputs.push_back({"spaces then text", std::string(5000, ' ') + TextBytes(3000)});
  inputs.push_back({"short runs", [] {
                      std::string s;
                      for (int i = 0; i < 20000; ++i) s += std::string(1 + i % 7, static_cast<char>(i % 3)) + "x";
                      return s;
                    }()});
  inputs.push_back({"text", TextBytes(300000, 4)});
  inputs.push_back({"binary", BinaryBytes()});
  inputs.push_back({"random", RandomBytes(300000, 5)});
  // Several blocks, with runs, text and noise across the cuts between them.
  // A short period over more blocks than the encoder looks ahead when a cut is not forgotten.
  inputs.push_back({"long period 3", TextBytes(1000, 36) + [] {
                      std::string s;
                      for (int i = 0; i < 400000; ++i) s += static_cast<char>('a' + i % 3);
                      return s;
                    }() + TextBytes(5000, 37)});
  inputs.push_back({"mixed", TextBytes(131000, 6) + std::string(9000, '\0') + RandomBytes(120000, 7) +
                                 std::string(20000, ' ') + BinaryBytes().substr(0, 100000)});
  return inputs;
}

TEST(SzddRoundTrip, EveryInputComesBackForEachLengthLimit) {
  // Without this an empty sample would still round-trip, and the binary case would pass while
  // testing nothing.
  ASSERT_FALSE(BinaryBytes().empty());
  for (const Input& in : Inputs()) {
    // 3 and 18 are the ends of what a match can hold: its length is stored as four bits plus 3, so
    // 0 gives 3 and 15 gives 18.
    for (unsigned maxMatch : {3u, 16u, 18u}) {
      SCOPED_TRACE(in.name + ", matches up to " + std::to_string(maxMatch));
      EncodeOptions options;
      options.maxMatch = maxMatch;
      const std::string packed = Encoded(in.data, options);
      ASSERT_GE(packed.size(), kHeaderSize);
      EXPECT_EQ(Decoded(packed), in.data);
    }
  }
}

TEST(SzddRoundTrip, HeaderHoldsLengthAndMissingCharacter) {
  EncodeOptions options;
  options.missingChar = 'T';
  const std::string packed = Encoded(TextBytes(5000), options);
  // Parses the header straight from the packed bytes, so the fields are checked without running
  // the decoder.
  const Header h = ParseHeader(reinterpret_cast<const uint8_t*>(packed.data()), packed.size());
  EXPECT_EQ(h.mode, 'A');
  EXPECT_EQ(h.missingChar, 'T');
  EXPECT_EQ(h.length, 5000u);
}

// Also where cuts are not forgotten and blocks are parsed again from the next (runs and short
// periods across cuts, some longer than the encoder's lookahead).
TEST(SzddRoundTrip, OutputIsTheSameForAnyNumberOfThreads) {
  std::string period;
  for (int i = 0; i < 300000; ++i) period += static_cast<char>('a' + i % 3);
  const std::vector<Input> inputs = {
      {"text, binary, noise", TextBytes(400000, 8) + BinaryBytes().substr(0, 200000) + RandomBytes(150000, 9)},
      {"runs and periods across cuts",
       TextBytes(30000, 40) + std::string(70000, 'q') + TextBytes(20000, 41) + period + RandomBytes(30000, 42)},
  };
  for (const Input& in : inputs) {
    SCOPED_TRACE(in.name);
    EncodeOptions options;
    options.threads = 1;
    const std::string alone = Encoded(in.data, options);
    for (unsigned threads : {2u, 3u, 8u, 23u}) {
      options.threads = threads;
      EXPECT_EQ(Encoded(in.data, options), alone) << threads << " threads";
    }
    EXPECT_EQ(Decoded(alone), in.data);
  }
}

TEST(SzddRoundTrip, ReadersAndWritersThatMoveFewBytesAtATime) {
  const std::string data = TextBytes(150000, 10) + std::string(3000, 'z') + RandomBytes(2000, 11);
  const std::string whole = Encoded(data);
  // None of these sizes above 2 divides the ring or block size, so pieces of 7 or 4093 bytes end
  // at shifting offsets within them.
  for (size_t piece : {1, 2, 7, 4093}) {
    SCOPED_TRACE(piece);
    // Position and output start afresh for each piece size; a position left at the end of the data
    // would give the next encode nothing to read.
    size_t pos = 0;
    std::string packed;
    Encode(StringReader(data, pos, piece), StringWriter(packed), data.size());
    // Comparing with the unpieced encoding is stricter than a round trip: short reads must not
    // change which matches are chosen.
    EXPECT_EQ(packed, whole);
    EXPECT_EQ(Decoded(whole, piece), data);
  }
}

}  // namespace
}  // namespace kestrel::szdd::test
