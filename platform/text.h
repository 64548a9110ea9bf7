#pragma once
// Code-point helpers for UTF-8 text: counting and cutting by characters, never by bytes; number texts.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrel::platform {

// The number of code points in s (a stray byte counts as one).
size_t CharCount(const std::string& s);
// The characters of s from character start (0-based), at most count of them.
std::string CharMid(const std::string& s, size_t start, size_t count = std::string::npos);
// s without its last character; the empty text stays empty.
std::string DropLastChar(const std::string& s);

// s with the ASCII letters A to Z in lower case; every other byte as it is.
std::string LowerAscii(std::string s);

// The compressed form of a file name: its last character replaced by "_" (REPORT.DOC gives
// REPORT.DO_, README gives READM_, résumé gives résum_). The empty name has no last character:
// RunTimeError 5.
std::string CompressedName(const std::string& name);

// The decimal digits of value with separator between groups of three ("1,234,567"), a "-" before a
// negative value; 0 gives the empty text, as the pattern "###,###" has no digit it must show.
std::string GroupDigits(int64_t value, const std::string& separator);

}  // namespace kestrel::platform
