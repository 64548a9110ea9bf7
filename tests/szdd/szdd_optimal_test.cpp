// Our encoder's output is the shortest encoding the format allows, to the bit: the items it wrote
// (read back from its control bytes) are checked against a plain search over every choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "szdd/encode_block.h"
#include "szdd/match_finder.h"
#include "tests/szdd/szdd_test_support.h"

namespace kestrel::szdd::test {
namespace {

// The fewest bits that encode data with matches up to maxMatch bytes. At every position each
// choice is tried: a literal (9 bits), or a match (17 bits) of every length from 3 to maxMatch
// from every distance from 1 to 4096 back, over the ring's 4096 initial spaces and the data (a
// copy may overlap what it writes); the cheapest way from each position to the end is kept.
uint64_t FewestBits(const std::string& data, unsigned maxMatch) {
  const std::string v = std::string(4096, ' ') + data;
  const size_t n = data.size();
  std::vector<uint64_t> bits(n + 1, 0);  // bits[i]: the cheapest way from data position i to the end
  for (size_t i = n; i-- > 0;) {
    const size_t x = 4096 + i;
    uint64_t best = bits[i + 1] + 9;
    for (size_t d = 1; d <= 4096; ++d) {
      for (size_t len = 1; len <= maxMatch && i + len <= n; ++len) {
        if (v[x - d + len - 1] != v[x + len - 1]) break;  // no longer match from this distance
        if (len >= 3) best = std::min(best, bits[i + len] + 17);
      }
    }
    bits[i] = best;
  }
  return bits[0];
}

// The bits of the items in an SZDD file (9 a literal, 17 a match), read from its control bytes
// until the declared length is produced; the file must end there.
uint64_t ItemBits(const std::string& file) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(file.at(i)); };
  const uint64_t length = byte(10) | byte(11) << 8 | byte(12) << 16 | uint64_t{byte(13)} << 24;
  size_t at = kHeaderSize;
  uint64_t produced = 0, bits = 0;
  while (produced < length) {
    const uint8_t control = byte(at++);
    for (int item = 0; item < 8 && produced < length; ++item) {
      if (control >> item & 1) {
        at += 1;
        produced += 1;
        bits += 9;
      } else {
        produced += 3 + (byte(at + 1) & 0x0F);
        at += 2;
        bits += 17;
      }
    }
  }
  EXPECT_EQ(at, file.size()) << "bytes after the last item";
  return bits;
}

struct Input {
  std::string name;
  std::string data;
};

std::vector<Input> SmallInputs() {
  std::vector<Input> inputs = {
      {"empty", ""},
      {"two bytes", "ab"},
      {"18 spaces", std::string(18, ' ')},
      {"4096 spaces", std::string(4096, ' ')},
      {"text", TextBytes(6000, 12)},
      {"random", RandomBytes(3000, 13)},
      {"binary", BinaryBytes().substr(20000, 6000)},
      {"spaces then text", std::string(37, ' ') + TextBytes(2000, 14)},
      {"one byte runs", std::string(3000, 'q') + "x" + std::string(2, 'q') + "y" + std::string(17, 'q')},
  };
  for (int period : {2, 3, 5, 17, 19}) {
    std::string s;
    for (int i = 0; i < 1000; ++i) s += static_cast<char>('a' + (i % period));
    inputs.push_back({"period " + std::to_string(period), s});
  }
  // A source exactly 4096 bytes back: the ring slot about to be written.
  const std::string noise = RandomBytes(4096, 15);
  inputs.push_back({"distance 4096", noise + noise.substr(0, 40) + RandomBytes(30, 16)});
  // Runs whose only source is exactly 4096 back: in the initial spaces, and in the data.
  std::string letters = RandomBytes(8200, 18);
  for (char& c : letters) c = static_cast<char>('a' + static_cast<unsigned char>(c) % 20);
  inputs.push_back({"spaces 4096 back", letters.substr(0, 4091) + "     Q" + letters.substr(4091, 300)});
  inputs.push_back({"run 4096 back", "zzzzz" + letters.substr(0, 4091) + "zzzzz" + letters.substr(5000, 300)});
  // Zero runs of a few bytes between other bytes, as in tables of small numbers.
  std::string table;
  for (int i = 0; i < 1500; ++i) table += std::string(1, static_cast<char>(i * 37)) + std::string(1 + i % 5, '\0');
  inputs.push_back({"short zero runs", table});
  return inputs;
}

TEST(SzddOptimal, SmallInputsGetTheSmallestEncoding) {
  for (const Input& in : SmallInputs()) {
    for (unsigned maxMatch : {3u, 16u, 18u}) {
      SCOPED_TRACE(in.name + ", matches up to " + std::to_string(maxMatch));
      EncodeOptions options;
      options.maxMatch = maxMatch;
      EXPECT_EQ(ItemBits(Encoded(in.data, options)), FewestBits(in.data, maxMatch));
    }
  }
}

// The fewest bits for the whole input at once, from the longest match at every position (every
// length up to it is open): for inputs too long for FewestBits, whose match finder is checked
// against it above.
uint64_t WholeParseBits(const std::string& data, unsigned maxMatch) {
  const int32_t start = 4096, end = start + static_cast<int32_t>(data.size());
  std::string v = std::string(4096, ' ') + data + std::string(32, '\0');
  const auto* p = reinterpret_cast<const uint8_t*>(v.data());
  std::vector<uint32_t> longest(static_cast<size_t>(end));
  MatchFinder finder(maxMatch);
  Match known;
  for (int32_t x = 0; x < end; ++x) {
    if (x >= start) {
      const Match m = finder.Longest(p, x, end, known);
      longest[static_cast<size_t>(x)] = m.length;
      known = m.length > 3 ? Match{m.length - 1, m.distance} : Match{};
    }
    finder.Insert(p, x);
  }
  std::vector<uint64_t> bits(static_cast<size_t>(end) + 1, 0);
  for (int32_t x = end - 1; x >= start; --x) {
    uint64_t best = bits[static_cast<size_t>(x) + 1] + 9;
    for (uint32_t k = 3; k <= longest[static_cast<size_t>(x)]; ++k)
      best = std::min(best, bits[static_cast<size_t>(x) + k] + 17);
    bits[static_cast<size_t>(x)] = best;
  }
  return bits[start];
}

// The input goes in blocks: the parse across their cuts is the best one too.
TEST(SzddOptimal, BlockCutsCostNothing) {
  const std::string data = TextBytes(150000, 17) + BinaryBytes().substr(0, 130000);
  EXPECT_EQ(ItemBits(Encoded(data)), FewestBits(data, 16));
}

// Where many parses cost the same (runs, short periods), the parse of a block cut at its margin
// need not forget the cut: such blocks are parsed again from the next, over up to eight blocks.
TEST(SzddOptimal, CutsInRunsAndPeriodsCostNothing) {
  constexpr size_t kOwn = kBlockOwn;
  auto periodic = [](size_t n, int period) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + static_cast<int>(i) % period);
    return s;
  };
  // Runs of spaces from a little before each cut to past its margin.
  std::string spacedCuts;
  for (uint32_t k = 1; k <= 6; ++k)
    spacedCuts += TextBytes(kOwn - 1000 - (spacedCuts.size() % kOwn), 50 + k) + std::string(1000 + 1500 + k * 3, ' ');
  const std::vector<Input> inputs = {
      {"spaces across each cut", spacedCuts},
      {"a run over several blocks", TextBytes(10001, 51) + std::string(5 * kOwn + 7, 'z') + TextBytes(30000, 52)},
      {"period 3 over several blocks", RandomBytes(5003, 53) + periodic(4 * kOwn + 11, 3) + TextBytes(20000, 54)},
      {"period 7 then 5 across cuts",
       TextBytes(kOwn - 300, 55) + periodic(kOwn + 901, 7) + periodic(kOwn + 77, 5) + RandomBytes(9000, 56)},
  };
  for (const Input& in : inputs) {
    for (unsigned maxMatch : {3u, 16u, 18u}) {
      SCOPED_TRACE(in.name + ", matches up to " + std::to_string(maxMatch));
      EncodeOptions options;
      options.maxMatch = maxMatch;
      EXPECT_EQ(ItemBits(Encoded(in.data, options)), WholeParseBits(in.data, maxMatch));
    }
  }
}

}  // namespace
}  // namespace kestrel::szdd::test
