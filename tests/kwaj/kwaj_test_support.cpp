/*
 * Expands an encoded file by two routes whose results a test can compare: the project's decoder,
 * reading and writing strings in memory, and a separate libmspack program, working through files
 * in the caller's folder.
 */
#include "tests/kwaj/kwaj_test_support.h"

#include <fstream>
#include <sstream>

#include "tests/szdd/szdd_test_support.h"

namespace kestrel::kwaj::testing {

std::string Decoded(const Bytes& file, Header* h, size_t piece) {
  const std::string data = AsString(file);
  size_t pos = 0;
  std::string out;
  Header header = Decode(szdd::test::StringReader(data, pos, piece), szdd::test::StringWriter(out));
  if (h) *h = header;
  return out;
}

std::string WithLibmspack(const std::string& folder, const Bytes& file, std::string* line) {
  const std::string in = folder + "/in.kwj", out = folder + "/mspack.out", said = folder + "/mspack.said";
  szdd::test::WriteFile(in, AsString(file));
  // An output left by an earlier call in the same folder must not be read back as this one's.
  std::remove(out.c_str());
  if (szdd::test::RunProgram({MSPACK_KWAJ_PEER, in, out}, {}, said) != 0) return "<libmspack failed>";
  if (line) {
    *line = szdd::test::FileBytes(said);
    if (!line->empty() && line->back() == '\n') line->pop_back();
  }
  return szdd::test::FileBytes(out);
}

}  // namespace kestrel::kwaj::testing
