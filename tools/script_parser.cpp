/*
 * Turns script text into commands without touching any file. The text is first cut into lines;
 * ParseScriptLine then has SplitWords cut one line into words and looks the first word up in a
 * table of commands. Errors are returned as text inside the results, and a line that cannot be
 * used becomes an Invalid command. No state passes from one line to the next.
 */
#include "tools/script_parser.h"

#include <cstddef>

#include "tools/tool_names.h"

namespace kestrel::tools {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

struct CommandShape {
  const char* name;
  ScriptCommand::Kind kind;
  size_t argCount;
  const char* usage;
};

// Names must be lower case, since the typed word is lowered before the comparison. argCount leaves
// out the command word; ScriptRunner::RunCommand indexes args relying on it. A new row also needs
// a Kind and a case there.
constexpr CommandShape kCommands[] = {
    {"compress", ScriptCommand::Compress, 2, "compress SOURCE DESTINATION"},
    {"ren", ScriptCommand::Ren, 2, "ren FILE NEWNAME"},
    {"del", ScriptCommand::Del, 1, "del FILE"},
};

}  // namespace

std::vector<std::string> SplitScriptLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final line feed leaves start at the text's size, so it adds no empty line. Empty lines in
  // between are kept, which keeps index + 1 equal to the line number.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    // The test stop > start keeps an empty line from looking at the character before it, which at
    // the start of the text would be out of range.
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

SplitResult SplitWords(const std::string& line) {
  SplitResult r;
  if (line.find('\0') != std::string::npos) {
    r.error = "a NUL character in the line";
    return r;
  }
  std::string word;
  bool inWord = false;  // a word has begun (it may still be empty: "")
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (IsBlank(c)) {
      if (inWord) r.words.push_back(std::move(word));
      // The word may have been moved from, so it is cleared to be surely empty again.
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string::npos) {
        r.error = "a double quote is not closed";
        return r;
      }
      // In a"b c"d the quotes are at 1 and 5, so 5 - 1 - 1 = 3 characters are added; the loop then
      // goes on with d in the same word.
      word.append(line, i + 1, close - i - 1);
      i = close;
    } else if (c == '\\') {
      if (i + 1 == line.size()) {
        r.error = "a backslash ends the line";
        return r;
      }
      word += line[++i];
    } else {
      word += c;
    }
  }
  if (inWord) r.words.push_back(std::move(word));
  return r;
}

ScriptCommand ParseScriptLine(const std::string& line) {
  ScriptCommand cmd;
  SplitResult split = SplitWords(line);
  if (!split.error.empty()) {
    cmd.kind = ScriptCommand::Invalid;
    cmd.error = split.error;
    return cmd;
  }
  if (split.words.empty()) return cmd;
  const std::string name = LowerAscii(split.words.front());
  for (const CommandShape& shape : kCommands) {
    if (name != shape.name) continue;
    if (split.words.size() - 1 != shape.argCount) {
      cmd.kind = ScriptCommand::Invalid;
      cmd.error = std::string("wrong number of arguments: the form is ") + shape.usage;
      return cmd;
    }
    cmd.kind = shape.kind;
    cmd.args.assign(split.words.begin() + 1, split.words.end());
    return cmd;
  }
  cmd.kind = ScriptCommand::Invalid;
  cmd.error = "unknown command";
  return cmd;
}

}  // namespace kestrel::tools
