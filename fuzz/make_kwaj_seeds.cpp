// Writes the KWAJ and SZ seeds of fuzz/seeds from our test encoders: each KWAJ method, the header
// fields, a file without a declared length, and the SZ variant. Usage: make_kwaj_seeds FOLDER
// (the build has it as bin/fuzz_make_kwaj_seeds; the seeds it wrote are committed).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/kwaj/kwaj_test_encoder.h"
#include "tests/szdd/szdd_test_support.h"

using namespace kestrel::kwaj::testing;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_kwaj_seeds FOLDER\n", stderr);
    return 2;
  }
  const std::string text = kestrel::szdd::test::TextBytes(3000, 71);
  const Bytes small(text.begin(), text.end());
  std::string longer =
      kestrel::szdd::test::TextBytes(20000, 72) + std::string(70000, ' ') + kestrel::szdd::test::RandomBytes(2000, 73);
  const Bytes big(longer.begin(), longer.end());
  HeaderFields every;
  every.unknown1 = 0x1234;
  every.unknown2 = Bytes{1, 2, 3};
  every.name = "SETUP";
  every.extension = "EXE";
  every.extraText = "Disk 1";
  HeaderFields noLength;
  noLength.length = false;
  const std::vector<std::pair<std::string, Bytes>> seeds = {
      {"kwaj-stored.tx_", MakeFile(0, small)},
      {"kwaj-xor.tx_", MakeFile(1, small)},
      {"kwaj-lzss.tx_", MakeFile(2, small)},
      {"kwaj-lzss-90k.tx_", MakeFile(2, big)},
      {"kwaj-lzh.tx_", MakeFile(3, small)},
      {"kwaj-lzh-fixed-tables.tx_", MakeFile(3, small, {}, {0, 0, 0, 0, 0})},
      {"kwaj-lzh-mixed-tables.tx_", MakeFile(3, small, {}, {0, 1, 2, 3, 1})},
      {"kwaj-lzh-90k.tx_", MakeFile(3, big)},
      {"kwaj-mszip.tx_", MakeFile(4, small)},
      {"kwaj-mszip-90k.tx_", MakeFile(4, big)},
      {"kwaj-every-field.ex_", MakeFile(2, small, every)},
      {"kwaj-mszip-no-length.tx_", MakeFile(4, small, noLength)},
      {"kwaj-empty.tx_", MakeFile(3, {})},
      {"sz.tx_", MakeSzFile(small, static_cast<uint32_t>(small.size()))},
      {"sz-90k.tx_", MakeSzFile(big, static_cast<uint32_t>(big.size()))},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "make_kwaj_seeds: cannot write %s\n", name.c_str());
      return 1;
    }
  }
  return 0;
}
