// Writes a KWAJ file of the given method from an input file, with our test encoders, for the KWAJ
// benchmark: kwaj_bench_input METHOD INPUT OUTPUT.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/kwaj/kwaj_test_encoder.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: kwaj_bench_input METHOD INPUT OUTPUT\n", stderr);
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const kestrel::kwaj::testing::Bytes data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto file = kestrel::kwaj::testing::MakeFile(static_cast<uint16_t>(std::atoi(argv[1])), data);
  std::ofstream out(argv[3], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out.flush() ? 0 : 1;
}
