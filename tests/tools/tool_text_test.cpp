// The tools' pure parts, as tables: the command line, output names, which file an LZ failure
// names, and the help. What each failure prints is checked by running the tools (tools_run_test).
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/lz.h"
#include "tools/tool_args.h"
#include "tools/tool_list.h"
#include "tools/tool_messages.h"
#include "tools/tool_names.h"

namespace kestrel::tools {
namespace {

TEST(ToolArgs, ParsesTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    bool help, version, restore;
    std::string source, destination, error;
  };
  // Options may stand between the names, but "--" turns everything after it into names, and a lone
  // "-" is a name too. A slash starts no option: in {"/r", "a", "b"} the source is "/r", the
  // destination "a", and "b" is one name too many. --help wins over an unknown option, so that row
  // expects no error.
  const Case cases[] = {
      {{"a", "b"}, false, false, false, "a", "b", ""},
      {{"-r", "a", "b"}, false, false, true, "a", "b", ""},
      {{"a", "-r", "b"}, false, false, true, "a", "b", ""},
      {{"--", "-r", "b"}, false, false, false, "-r", "b", ""},
      {{"-", "b"}, false, false, false, "-", "b", ""},
      {{"--help"}, true, false, false, "", "", ""},
      {{"-x", "--help"}, true, false, false, "", "", ""},
      {{"--version"}, false, true, false, "", "", ""},
      {{"--", "--version", "b"}, false, false, false, "--version", "b", ""},
      {{}, false, false, false, "", "", "SOURCE and DESTINATION are needed"},
      {{"a"}, false, false, false, "a", "", "SOURCE and DESTINATION are needed"},
      {{"a", "b", "c"}, false, false, false, "a", "b", "too many names: only SOURCE and DESTINATION are taken"},
      {{"-x", "a", "b"}, false, false, false, "a", "b", "unknown option -x"},
      {{"/r", "a", "b"}, false, false, false, "/r", "a", "too many names: only SOURCE and DESTINATION are taken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ToolArgs a = ParseToolArgs(c.args);
    EXPECT_EQ(a.help, c.help);
    EXPECT_EQ(a.version, c.version);
    EXPECT_EQ(a.restore, c.restore);
    // The names are compared in the failing rows too, so what was collected stays in the result:
    // "a" alone still leaves the source "a" beside its error.
    EXPECT_EQ(a.source, c.source);
    EXPECT_EQ(a.destination, c.destination);
    EXPECT_EQ(a.error, c.error);
  }
}

TEST(ToolArgs, ExpandTakesSeveralSourcesAndList) {
  using Names = std::vector<std::string>;
  struct Case {
    Names args;
    bool restore, list;
    Names sources;
    std::string destination, error;
  };
  // The last name is the destination and those before it are the sources. With --list there is no
  // destination, so every name is a source, wherever the option stands. A single name without
  // --list counts as the source, and it is the destination that is reported as needed.
  const Case cases[] = {
      {{"a", "b"}, false, false, {"a"}, "b", ""},
      {{"-r", "a", "b", "c", "dir/"}, true, false, {"a", "b", "c"}, "dir/", ""},
      {{"--list", "a", "b"}, false, true, {"a", "b"}, "", ""},
      {{"a", "--list"}, false, true, {"a"}, "", ""},
      {{"--", "--list", "b"}, false, false, {"--list"}, "b", ""},
      {{"--list"}, false, true, {}, "", "--list needs a SOURCE"},
      {{"a"}, false, false, {"a"}, "", "SOURCE and DESTINATION are needed"},
      {{"-x", "a", "b"}, false, false, {"a"}, "b", "unknown option -x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ToolArgs a = ParseExpandArgs(c.args);
    EXPECT_EQ(a.restore, c.restore);
    EXPECT_EQ(a.list, c.list);
    EXPECT_EQ(a.sources, c.sources);
    EXPECT_EQ(a.destination, c.destination);
    EXPECT_EQ(a.error, c.error);
  }
  // --list belongs to expand alone; the parser for the plain command line refuses it like any
  // other unknown option.
  EXPECT_EQ(ParseToolArgs({"--list", "a", "b"}).error, "unknown option --list");
}

TEST(ToolList, LinesShowFormatMethodStoredNameAndLengths) {
  using platform::LZFormat;
  struct Case {
    ListEntry entry;
    std::string line;
  };
  // An absent value prints as "-", be it the stored name or an expanded length that is not known
  // (nullopt). KWAJ shows its stored name bare, SZDD its single stored character in quotes.
  // Lengths are right-aligned and must hold more than 32 bits, as the row with 5000000000 shows.
  // Bytes outside printable ASCII are written as \xNN, so a line break in a path becomes \x0A and
  // the entry stays on one line; a backslash in a name is not doubled.
  const Case cases[] = {
      {{LZFormat::Kwaj, 3, "SETUP.EXE", 27410, 65536, "/media/disk1/SETUP.EX_"},
       "KWAJ    3 LZH     SETUP.EXE          27410       65536  /media/disk1/SETUP.EX_"},
      {{LZFormat::Kwaj, 4, "", 120, std::nullopt, "a b/DRIVER.38_"},
       "KWAJ    4 MSZIP   -                    120           -  a b/DRIVER.38_"},
      {{LZFormat::Kwaj, 0, "README", 0, 0, "R"}, "KWAJ    0 stored  README                 0           0  R"},
      {{LZFormat::Kwaj, 1, "X", 1, 1, "x"}, "KWAJ    1 XOR     X                      1           1  x"},
      {{LZFormat::Kwaj, 2, "A\\x", 1, 1, "x"}, "KWAJ    2 LZSS    A\\x                    1           1  x"},
      {{LZFormat::Szdd, 'A', "E", 1757430, 4294967295, "SETUP.EX_"},
       "SZDD    A LZSS    'E'              1757430  4294967295  SETUP.EX_"},
      {{LZFormat::Szdd, 'A', "", 14, 0, "EMPTY._"}, "SZDD    A LZSS    -                     14           0  EMPTY._"},
      {{LZFormat::Sz, 0, "", 30, 100, "OLD.TX_"}, "SZ      LZSS      -                     30         100  OLD.TX_"},
      {{LZFormat::Plain, 0, "", 5000000000, 5000000000, "big.iso"},
       "plain   -         -             5000000000  5000000000  big.iso"},
      {{LZFormat::Kwaj, 2, "N\x01\xC9", 9, 9, "line\nbreak"},
       "KWAJ    2 LZSS    N\\x01\\xC9              9           9  line\\x0Abreak"},
  };
  // The heading has to keep the column positions of the lines below, so a change of width must be
  // made in both.
  EXPECT_EQ(ListHeading(), "format  method    stored            length    expanded  source");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ListLine(c.entry), c.line);
  }
}

// The last character is replaced, not the last byte: the two bytes of a final é go together, and a
// name made of one four-byte emoji becomes "_". A name that already ends in an underscore comes
// back unchanged.
TEST(ToolNames, CompressedNameReplacesTheLastCharacter) {
  const std::pair<std::string, std::string> cases[] = {
      {"REPORT.DOC", "REPORT.DO_"}, {"setup.exe", "setup.ex_"}, {"README", "READM_"},
      {"a", "_"},                   {"NAME_", "NAME_"},          {"r\xC3\xA9sum\xC3\xA9", "r\xC3\xA9sum_"},
      {"\xF0\x9F\x98\x80", "_"},
  };
  for (const auto& [name, compressed] : cases) EXPECT_EQ(CompressedName(name), compressed) << name;
}

// There is room for one byte, so a last character outside printable ASCII gives nothing, and
// neither does an empty name. A blank and an underscore are both storable.
TEST(ToolNames, OnlyAPrintableAsciiLastCharacterIsStored) {
  const std::pair<std::string, std::optional<uint8_t>> cases[] = {
      {"REPORT.DOC", 'C'}, {"name ", ' '},  {"NAME_", '_'},
      {"r\xC3\xA9sum\xC3\xA9", std::nullopt}, {"tab\t", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [name, stored] : cases) EXPECT_EQ(StorableLastChar(name), stored) << name;
}

TEST(ToolNames, RestoreNamePutsTheStoredCharacterBack) {
  struct Case {
    std::string name;
    uint8_t stored;
    RestoredName::Problem problem;
    std::string restored;
  };
  // A stored 0 means that no character was kept. The underscore must be the last character, so
  // "MY_FILE.TXT" does not qualify. A slash, a control character or a byte beyond ASCII is
  // refused, and so is a dot where the result would be "." or "..", which name folders.
  const Case cases[] = {
      {"SETUP.EX_", 'E', RestoredName::None, "SETUP.EXE"},
      {"MY_FILE.TX_", 'T', RestoredName::None, "MY_FILE.TXT"},
      {"A_", ' ', RestoredName::None, "A "},
      {"SETUP.EX_", 0, RestoredName::NotStored, ""},
      {"SETUP.EXE", 'E', RestoredName::NoUnderscore, ""},
      {"MY_FILE.TXT", 'T', RestoredName::NoUnderscore, ""},
      {"SETUP.EX_", '/', RestoredName::UnusableChar, ""},
      {"SETUP.EX_", '\n', RestoredName::UnusableChar, ""},
      {"SETUP.EX_", 0xE9, RestoredName::UnusableChar, ""},
      {"_", '.', RestoredName::UnusableChar, ""},
      {"._", '.', RestoredName::UnusableChar, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.stored));
    RestoredName r = RestoreName(c.name, c.stored);
    EXPECT_EQ(r.problem, c.problem);
    // With any problem the name stays empty, so callers must look at the problem first.
    EXPECT_EQ(r.name, c.restored);
  }
}

TEST(ToolNames, BaseNameIsWhatFollowsTheLastSeparator) {
  EXPECT_EQ(BaseName("/a/b/SETUP.EX_"), "SETUP.EX_");
  EXPECT_EQ(BaseName("SETUP.EX_"), "SETUP.EX_");
}

// Installed, the tools are kestrel-compress and kestrel-expand; in a build, compress.exe and expand.
TEST(ToolNames, EachToolGoesByTheNameItWasStartedUnder) {
  // The name is the last part of argv[0], with the second argument of ToolName as the fallback
  // when argv[0] is empty or null. Only kestrel-compress is paired with kestrel-expand; any other
  // name here, even the unfamiliar "packer", gets plain "expand".
  const struct {
    const char* argv0;
    const char* name;
    const char* expand;
  } cases[] = {
      {"/usr/bin/kestrel-compress", "kestrel-compress", "kestrel-expand"},
      {"/usr/lib/kestrel/compress.exe", "compress.exe", "expand"},
      {"build/bin/compress.exe", "compress.exe", "expand"},
      {"kestrel-compress", "kestrel-compress", "kestrel-expand"},
      {"packer", "packer", "expand"},
      {"", "compress.exe", "expand"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv0);
    EXPECT_EQ(ToolName(c.argv0, "compress.exe"), c.name);
    EXPECT_EQ(ExpandToolFor(ToolName(c.argv0, "compress.exe")), c.expand);
  }
  EXPECT_EQ(ToolName(nullptr, "expand"), "expand");
  EXPECT_EQ(ToolName("/usr/bin/kestrel-expand", "expand"), "kestrel-expand");
}

TEST(ToolMessages, LzFailuresNameTheRightFile) {
  struct Case {
    int32_t code;
    int sysError;
    std::optional<szdd::Error> codec;
    Problem problem;
    std::string path;
  };
  // The code alone does not decide: LZERROR_READ with a system error is a source that cannot be
  // read, but with a codec error it is a damaged one. Source problems carry the first path and
  // destination problems the second; running out of memory concerns no file, so its path is empty.
  const Case cases[] = {
      {platform::LZERROR_BADINHANDLE, ENOENT, {}, Problem::SourceOpen, "in"},
      {platform::LZERROR_BADOUTHANDLE, EROFS, {}, Problem::DestinationCreate, "out"},
      {platform::LZERROR_READ, EIO, {}, Problem::SourceRead, "in"},
      {platform::LZERROR_READ, 0, szdd::Error::TruncatedData, Problem::SourceDamaged, "in"},
      {platform::LZERROR_UNKNOWNALG, 0, szdd::Error::BadMode, Problem::SourceDamaged, "in"},
      {platform::LZERROR_WRITE, ENOSPC, {}, Problem::DestinationWrite, "out"},
      {platform::LZERROR_GLOBALLOC, ENOMEM, {}, Problem::OutOfMemory, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    platform::LZFailure lz;
    lz.code = c.code;
    lz.sysError = c.sysError;
    lz.codecError = c.codec;
    Failure f = FromLZFailure(lz, "in", "out");
    EXPECT_EQ(f.problem, c.problem);
    EXPECT_EQ(f.path, c.path);
    EXPECT_EQ(f.sysError, c.sysError);
  }
  // A KWAJ file's unknown method is its own fault, not an SZDD mode.
  platform::LZFailure kwajMethod;
  kwajMethod.code = platform::LZERROR_UNKNOWNALG;
  kwajMethod.format = platform::LZFormat::Kwaj;
  kwajMethod.kwajError = kwaj::Error::UnknownMethod;
  kwajMethod.method = 9;
  Failure f = FromLZFailure(kwajMethod, "in", "out");
  EXPECT_EQ(f.problem, Problem::SourceDamaged);
  // The codec field is for SZDD errors and must stay empty here; the message below is worded from
  // the method number, 9, instead.
  EXPECT_EQ(f.codec, std::nullopt);
  EXPECT_EQ(FailureMessage("expand", f),
            "expand: 'in' is damaged: its compression method 9 is unknown (only 0 to 4 are)");
}

TEST(ToolMessages, HelpTellsHowFoldersAndNamesAreHandled) {
  // Only fragments are searched for, so the wording around them is free to change while these
  // promises must stay.
  for (const std::string& help : {CompressHelp("compress.exe"), ExpandHelp("expand")}) {
    EXPECT_NE(help.find("[-r] SOURCE DESTINATION"), std::string::npos);
    EXPECT_NE(help.find("a folder is refused"), std::string::npos);
  }
  EXPECT_NE(CompressHelp("compress.exe").find("REPORT.DOC becomes REPORT.DO_"), std::string::npos);
  EXPECT_NE(ExpandHelp("expand").find("SETUP.EX_ becomes SETUP.EXE"), std::string::npos);
  const std::string expand = ExpandHelp("expand");
  // The seven leading blanks put these forms under the first one, which follows "Usage: ".
  for (const char* text : {"       expand [-r] SOURCE... FOLDER\n", "       expand --list SOURCE...\n", "SZDD, KWAJ",
                           "the older SZ variant", "1 when any SOURCE failed"})
    EXPECT_NE(expand.find(text), std::string::npos) << text;
}

TEST(ToolMessages, HelpNamesTheToolsAsTheyWereStarted) {
  const std::string installed = CompressHelp("kestrel-compress");
  // Searching backwards from position 0 can match only at the very start, so this tests how the
  // help begins.
  EXPECT_EQ(installed.rfind("Usage: kestrel-compress [-r] SOURCE DESTINATION\n", 0), 0u) << installed;
  EXPECT_NE(installed.find("so that kestrel-expand -r can restore"), std::string::npos) << installed;
  // The blank before "expand" matters: in "kestrel-expand -r" a dash stands there, so only the
  // bare tool name would be found.
  EXPECT_EQ(installed.find(" expand -r"), std::string::npos) << installed;
  EXPECT_NE(CompressHelp("compress.exe").find("so that expand -r can restore"), std::string::npos);
  EXPECT_EQ(ExpandHelp("kestrel-expand").rfind("Usage: kestrel-expand [-r] SOURCE DESTINATION\n", 0), 0u);
}

}  // namespace
}  // namespace kestrel::tools
