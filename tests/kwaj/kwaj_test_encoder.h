#pragma once
// KWAJ files made for the tests: every header field and every method. No KWAJ encoder exists to
// compare with, so these are written from the format; libmspack then reads what they make.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::kwaj::testing {

using Bytes = std::vector<uint8_t>;

struct HeaderFields {
  bool length = true;
  std::optional<uint16_t> unknown1;
  std::optional<Bytes> unknown2;
  std::optional<std::string> name;
  std::optional<std::string> extension;
  std::optional<std::string> extraText;
};

// The header for method, the given fields and data of expandedLength bytes.
Bytes MakeHeader(uint16_t method, const HeaderFields& fields, uint32_t expandedLength);

// The data of each method for input. For method 3, tableTypes gives the encoding of each of the five
// tables' code lengths (0 to 3; a type-0 table is used whatever the data).
Bytes EncodeStored(const Bytes& input, uint8_t mask);
Bytes EncodeLzss(const Bytes& input);
Bytes EncodeLzh(const Bytes& input, const std::vector<unsigned>& tableTypes = {3, 3, 3, 3, 3});
Bytes EncodeMsZip(const Bytes& input);

// A whole file: header and data.
Bytes MakeFile(uint16_t method, const Bytes& input, const HeaderFields& fields = {},
               const std::vector<unsigned>& tableTypes = {3, 3, 3, 3, 3});

// A file of the older SZ variant: its header declaring length, then input as method 2 encodes it.
Bytes MakeSzFile(const Bytes& input, uint32_t length);

}  // namespace kestrel::kwaj::testing
