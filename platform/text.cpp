#include "platform/text.h"

#include "platform/run_time_error.h"

namespace kestrel::platform {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of character index chars in s (s.size() when past the end).
size_t ByteOffset(const std::string& s, size_t chars) {
  size_t i = 0;
  while (i < s.size() && chars > 0) {
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
    --chars;
  }
  return i;
}

}  // namespace

size_t CharCount(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (!IsContinuation(static_cast<unsigned char>(s[i])) || i == 0) ++n;
  return n;
}

std::string CharMid(const std::string& s, size_t start, size_t count) {
  size_t from = ByteOffset(s, start);
  if (count == std::string::npos) return s.substr(from);
  size_t to = from + ByteOffset(s.substr(from), count);
  return s.substr(from, to - from);
}

std::string DropLastChar(const std::string& s) {
  if (s.empty()) return s;
  size_t n = CharCount(s);
  return CharMid(s, 0, n - 1);
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string CompressedName(const std::string& name) {
  if (name.empty()) throw RunTimeError(err::InvalidProcedureCall);
  return DropLastChar(name) + "_";
}

std::string GroupDigits(int64_t value, const std::string& separator) {
  if (value == 0) return {};
  // The magnitude as unsigned, so that the most negative value is no overflow.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

}  // namespace kestrel::platform
