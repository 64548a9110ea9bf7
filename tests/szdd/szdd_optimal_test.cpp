// Our encoder's output has the size of the best parse the format allows: checked against a
// reference written here, which finds matches by trying every distance and every length and then
// takes the cheapest path through all of them (9 bits a literal, 17 a match).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/szdd/szdd_test_support.h"

namespace kestrel::szdd::test {
namespace {

// The smallest SZDD file for data with matches up to maxMatch bytes.
uint64_t ReferenceOptimum(const std::string& data, unsigned maxMatch) {
  const std::string v = std::string(4096, ' ') + data;  // the ring's initial spaces, then the data
  const size_t n = data.size();
  std::vector<uint64_t> bits(n + 1, 0);
  // longest[i]: the most bytes from data position i that agree with those d bytes back in v, over
  // every d from 1 to 4096 (a copy that overlaps itself reads what it has just written).
  std::vector<unsigned> longest(n, 0);
  for (size_t i = 0; i < n; ++i) {
    const size_t x = 4096 + i;
    const unsigned cap = static_cast<unsigned>(std::min<size_t>(maxMatch, n - i));
    for (size_t d = 1; d <= 4096 && longest[i] < cap; ++d) {
      unsigned k = 0;
      while (k < cap && v[x - d + k] == v[x + k]) ++k;
      longest[i] = std::max(longest[i], k);
    }
  }
  for (size_t i = n; i-- > 0;) {
    uint64_t best = bits[i + 1] + 9;
    for (unsigned len = 3; len <= longest[i]; ++len) best = std::min(best, bits[i + len] + 17);
    bits[i] = best;
  }
  return kHeaderSize + (bits[0] + 7) / 8;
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
      EXPECT_EQ(Encoded(in.data, options).size(), ReferenceOptimum(in.data, maxMatch));
    }
  }
}

TEST(SzddOptimal, BlockCutsCostAtMostOnePartInAThousand) {
  const std::string data = TextBytes(150000, 17) + BinaryBytes().substr(0, 130000);
  const uint64_t best = ReferenceOptimum(data, 16);
  const uint64_t ours = Encoded(data).size();
  EXPECT_GE(ours, best);
  EXPECT_LE(ours, best + best / 1000);
}

}  // namespace
}  // namespace kestrel::szdd::test
