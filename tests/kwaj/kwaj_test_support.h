#pragma once
// Decoding KWAJ files in memory, and expanding them with libmspack, for the KWAJ tests.
#include <string>

#include "kwaj/kwaj.h"
#include "tests/kwaj/kwaj_test_encoder.h"

namespace kestrel::kwaj::testing {

inline std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }
inline Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Our decoder on a whole file, the reader handing out at most piece bytes a call; the header in *h.
std::string Decoded(const Bytes& file, Header* h = nullptr, size_t piece = SIZE_MAX);

// libmspack on a whole file, in folder: its output, or "<libmspack failed>"; its header line in *line.
std::string WithLibmspack(const std::string& folder, const Bytes& file, std::string* line = nullptr);

}  // namespace kestrel::kwaj::testing
