#pragma once
// A path as one word of a compression script line: blanks, double quotes and backslashes escaped
// with a backslash, as the program's short form of a path writes them.
#include <string>

namespace kestrel::test {

inline std::string ScriptWord(const std::string& path) {
  std::string word;
  for (char c : path) {
    if (c == ' ' || c == '\t' || c == '"' || c == '\\') word += '\\';
    word += c;
  }
  return word;
}

}  // namespace kestrel::test
