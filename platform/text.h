#pragma once
// Code-point helpers for UTF-8 text: counting and cutting by characters, never by bytes.
#include <cstddef>
#include <string>

namespace kestrel::platform {

// The number of code points in s (a stray byte counts as one).
size_t CharCount(const std::string& s);
// The characters of s from character start (0-based), at most count of them.
std::string CharMid(const std::string& s, size_t start, size_t count = std::string::npos);
// s without its last character; the empty text stays empty.
std::string DropLastChar(const std::string& s);

}  // namespace kestrel::platform
