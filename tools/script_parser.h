#pragma once
// The compression script's language, as pure functions: lines, words, commands.
//
// A line is split into words on blanks (spaces and tabs). A double quote starts a quoted part that
// ends at the next double quote; every character inside is taken literally, the backslash too.
// Outside quotes a backslash takes the next character literally. Parts without a blank between them
// form one word: a"b c"d is the word "ab cd". Nothing else is special: $, %, `, ;, &, |, *, ? and
// the like are ordinary characters, and nothing is ever expanded.
#include <string>
#include <vector>

namespace kestrel::tools {

// The script's lines without their line ends. Lines end in CR LF or LF; a last line without an end
// counts too; an empty text has no lines.
std::vector<std::string> SplitScriptLines(const std::string& text);

struct SplitResult {
  std::vector<std::string> words;
  std::string error;  // empty when the line was split
};
// The words of a line. A quote left open, a backslash at the end of the line and a NUL byte (which
// no program argument can hold) are errors.
SplitResult SplitWords(const std::string& line);

struct ScriptCommand {
  enum Kind {
    Blank,     // nothing to do: an empty line or one of blanks only
    Compress,  // args: source, destination
    Ren,       // args: the file, its new bare name
    Del,       // args: the file
    Invalid,   // error says why
  } kind = Blank;
  std::vector<std::string> args;
  std::string error;
};
// The command of a line. Command names are matched without regard to letter case, as a DOS
// interpreter does: compress SOURCE DESTINATION; ren FILE NEWNAME; del FILE. A wrong number of
// arguments or an unknown command is Invalid.
ScriptCommand ParseScriptLine(const std::string& line);

}  // namespace kestrel::tools
