// Damaged and unusual SZDD data at the codec level, and the encoder's refusals.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/szdd/szdd_test_support.h"

namespace kestrel::szdd::test {
namespace {

// The allocator fills every block it hands out with 0x5A and every block it takes back with 0xA5,
// so that a byte the decoder puts out without having written it shows as such, never as what an
// earlier decode left in memory given out again (the spaces of its ring, say).
const bool kFreshMemoryMarked = mallopt(M_PERTURB, 0xA5) == 1;

// A header for `length` bytes, then the body.
std::string File(uint32_t length, const std::string& body, char mode = 'A') {
  std::string s("SZDD\x88\xF0\x27\x33", 8);
  s += mode;
  s += '\0';
  for (int i = 0; i < 4; ++i) s += static_cast<char>(length >> (8 * i));
  return s + body;
}

// Three literals, then a match of 3 + 2 bytes from ring position 4080 (0xFF0, the first data
// byte): "ABCABCAB".
const std::string kBody("\x07" "ABC" "\xF0\xF2", 6);

Error FailureOf(const std::string& file) {
  try {
    Decoded(file);
  } catch (const CodecError& e) {
    return e.code();
  }
  ADD_FAILURE() << "decoded without an error";
  return Error::Read;
}

TEST(SzddDecodeErrors, DamagedFilesFailWithTheirFault) {
  struct Case {
    const char* name;
    std::string file;
    Error fault;
  };
  std::string wrongMagic = File(5, kBody);
  wrongMagic[7] = 0x34;
  const std::vector<Case> cases = {
      {"wrong magic", wrongMagic, Error::NotSzdd},
      {"not SZDD at all", "MZ\x90\x00 plain file", Error::NotSzdd},
      {"mode other than A", File(5, kBody, 'B'), Error::BadMode},
      {"cut inside a match", File(5, kBody.substr(0, 5)), Error::TruncatedData},
      {"cut after a control byte", File(5, kBody.substr(0, 1)), Error::TruncatedData},
      {"cut after the header", File(5, ""), Error::TruncatedData},
      {"declared length larger than the data", File(9, kBody), Error::TruncatedData},
      {"declared length 4 GiB - 1", File(0xFFFFFFFF, kBody), Error::TruncatedData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FailureOf(c.file), c.fault);
  }
}

TEST(SzddDecodeErrors, HeaderCutShort) {
  const std::string whole = File(5, kBody);
  for (size_t n = 0; n < kHeaderSize; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(FailureOf(whole.substr(0, n)), Error::TruncatedHeader);
    EXPECT_THROW(ParseHeader(reinterpret_cast<const uint8_t*>(whole.data()), n), CodecError);
  }
}

TEST(SzddDecodeErrors, DeclaredLengthSmallerThanTheDataIsWhatIsWritten) {
  EXPECT_EQ(Decoded(File(8, kBody)), "ABCABCAB");
  EXPECT_EQ(Decoded(File(5, kBody)), "ABCAB");  // the match is cut short
  EXPECT_EQ(Decoded(File(2, kBody)), "AB");
  EXPECT_EQ(Decoded(File(0, kBody)), "");
  EXPECT_EQ(Decoded(File(5, kBody + "trailing bytes")), "ABCAB");
}

TEST(SzddDecodeErrors, EveryCutOfARealStreamFailsAndWritesOnlyTrueBytes) {
  const std::string data = TextBytes(300000, 30) + RandomBytes(3000, 31);
  const std::string packed = Encoded(data);
  for (size_t size = kHeaderSize; size < packed.size(); size += size < 2000 ? 1 : 997) {
    SCOPED_TRACE(size);
    const std::string cut = packed.substr(0, size);
    size_t pos = 0;
    std::string out;
    try {
      Decode(StringReader(cut, pos), StringWriter(out));
      ADD_FAILURE() << "decoded without an error";
    } catch (const CodecError& e) {
      EXPECT_EQ(e.code(), Error::TruncatedData);
    }
    EXPECT_EQ(out, data.substr(0, out.size()));
  }
}

// Matches that read the ring's initial spaces, the slot about to be written (4096 back) and the
// bytes they are writing themselves.
TEST(SzddDecodeErrors, MatchesIntoTheInitialSpacesAndOverlappingThemselves) {
  ASSERT_TRUE(kFreshMemoryMarked);
  struct Case {
    const char* name;
    std::string body;
    std::string expanded;
  };
  const std::vector<Case> cases = {
      {"spaces at ring position 0", std::string("\x00\x00\x0F", 3), std::string(18, ' ')},
      {"the write position itself", std::string("\x00\xF0\xFF", 3), std::string(18, ' ')},
      {"a literal repeated", std::string("\x01x\xF0\xFF", 4), std::string(19, 'x')},
      {"a pattern repeated", std::string("\x03" "ab\xF0\xF7", 5), "abababababab"},
      {"spaces before the data", std::string("\x01" "a\xEE\xF3", 4), "a  a  a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decoded(File(static_cast<uint32_t>(c.expanded.size()), c.body)), c.expanded);
  }
}

// Every distance from 1 to 40 with every length from 3 to 18 (17 and 18 come only from other
// encoders), each after a few literals, in a stream long enough for the decoder's fast path, against
// a byte-by-byte copy in the stream V = 4096 spaces + data.
TEST(SzddDecodeErrors, EveryShortDistanceAndLengthDecodesAsAByteByByteCopy) {
  std::string v(4096, ' '), body;
  uint32_t control = 0, items = 0;
  std::string group;
  auto item = [&](bool literal, const std::string& bytes) {
    control |= static_cast<uint32_t>(literal) << items;
    group += bytes;
    if (++items == 8) {
      body += static_cast<char>(control) + group;
      control = items = 0;
      group.clear();
    }
  };
  uint32_t seed = 7;
  for (int round = 0; round < 20; ++round) {
    for (uint32_t d = 1; d <= 40; ++d) {
      for (uint32_t len = 3; len <= 18; ++len) {
        for (int k = 0; k < 1 + static_cast<int>(len % 3); ++k) {
          const char c = static_cast<char>('a' + (seed = seed * 1103515245u + 12345u) % 26);
          v += c;
          item(true, std::string(1, c));
        }
        const uint32_t p = static_cast<uint32_t>(v.size() - d - 16) & 0xFFF;
        for (uint32_t t = 0; t < len; ++t) v += v[v.size() - d];
        item(false, {static_cast<char>(p & 0xFF), static_cast<char>((p >> 4 & 0xF0) | (len - 3))});
      }
    }
  }
  while (items) item(true, "z"), v += 'z';
  const std::string expanded = v.substr(4096);
  EXPECT_TRUE(Decoded(File(static_cast<uint32_t>(expanded.size()), body)) == expanded);
}

TEST(SzddDecodeErrors, ReaderAndWriterFailuresPassThrough) {
  const std::string packed = Encoded(TextBytes(600000, 32));
  size_t pos = 0;
  auto failingReader = [&](uint8_t* buf, size_t n) -> size_t {
    if (pos > 100000) throw std::runtime_error("read failed");
    n = std::min(n, packed.size() - pos);
    std::memcpy(buf, packed.data() + pos, n);
    pos += n;
    return n;
  };
  EXPECT_THROW(Decode(failingReader, [](const uint8_t*, size_t) {}), std::runtime_error);
  pos = 0;
  EXPECT_THROW(Decode(StringReader(packed, pos), [](const uint8_t*, size_t) { throw std::runtime_error("full"); }),
               std::runtime_error);
}

TEST(SzddEncodeErrors, RefusesWhatItCannotStore) {
  bool read = false;
  auto reader = [&](uint8_t*, size_t) -> size_t {
    read = true;
    return 0;
  };
  std::string out;
  try {
    Encode(reader, StringWriter(out), uint64_t{1} << 32);
    ADD_FAILURE() << "4 GiB accepted";
  } catch (const CodecError& e) {
    EXPECT_EQ(e.code(), Error::TooLarge);
  }
  EXPECT_FALSE(read);
  EXPECT_TRUE(out.empty());
  // One byte less is the largest length a header holds: taken, and written into the header.
  try {
    Encode(reader, StringWriter(out), 0xFFFFFFFF);
    ADD_FAILURE() << "encoded without data";
  } catch (const CodecError& e) {
    EXPECT_EQ(e.code(), Error::TruncatedData);
  }
  ASSERT_EQ(out.size(), kHeaderSize);
  EXPECT_EQ(out.substr(10), "\xFF\xFF\xFF\xFF");
  out.clear();
  EncodeOptions options;
  for (unsigned maxMatch : {0u, 2u, 19u}) {
    options.maxMatch = maxMatch;
    EXPECT_THROW(Encoded("abc", options), std::invalid_argument) << maxMatch;
  }
}

TEST(SzddEncodeErrors, InputShorterThanDeclaredFails) {
  for (size_t have : {0, 10, 200000}) {
    SCOPED_TRACE(have);
    const std::string data = TextBytes(have, 33);
    size_t pos = 0;
    std::string out;
    try {
      Encode(StringReader(data, pos), StringWriter(out), have + 1);
      ADD_FAILURE() << "encoded without an error";
    } catch (const CodecError& e) {
      EXPECT_EQ(e.code(), Error::TruncatedData);
    }
  }
}

// A writer failing while worker threads still hold blocks: the failure comes out, nothing hangs.
TEST(SzddEncodeErrors, WriterFailureWithBlocksInFlight) {
  const std::string data = TextBytes(3000000, 34);
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    EncodeOptions options;
    options.threads = threads;
    size_t pos = 0, written = 0;
    auto writer = [&](const uint8_t*, size_t n) {
      written += n;
      if (written > 200000) throw std::runtime_error("disk full");
    };
    EXPECT_THROW(Encode(StringReader(data, pos), writer, data.size(), options), std::runtime_error);
  }
}

}  // namespace
}  // namespace kestrel::szdd::test
