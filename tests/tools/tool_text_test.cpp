// The tools' pure parts: the command line, output names and every message, as tables.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/lz.h"
#include "tools/tool_args.h"
#include "tools/tool_messages.h"
#include "tools/tool_names.h"

namespace kestrel::tools {
namespace {

TEST(ToolArgs, ParsesTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    bool help, restore;
    std::string source, destination, error;
  };
  const Case cases[] = {
      {{"a", "b"}, false, false, "a", "b", ""},
      {{"-r", "a", "b"}, false, true, "a", "b", ""},
      {{"a", "-r", "b"}, false, true, "a", "b", ""},
      {{"--", "-r", "b"}, false, false, "-r", "b", ""},
      {{"-", "b"}, false, false, "-", "b", ""},
      {{"--help"}, true, false, "", "", ""},
      {{"-x", "--help"}, true, false, "", "", ""},
      {{}, false, false, "", "", "SOURCE and DESTINATION are needed"},
      {{"a"}, false, false, "a", "", "SOURCE and DESTINATION are needed"},
      {{"a", "b", "c"}, false, false, "a", "b", "too many names: only SOURCE and DESTINATION are taken"},
      {{"-x", "a", "b"}, false, false, "a", "b", "unknown option -x"},
      {{"/r", "a", "b"}, false, false, "/r", "a", "too many names: only SOURCE and DESTINATION are taken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ToolArgs a = ParseToolArgs(c.args);
    EXPECT_EQ(a.help, c.help);
    EXPECT_EQ(a.restore, c.restore);
    EXPECT_EQ(a.source, c.source);
    EXPECT_EQ(a.destination, c.destination);
    EXPECT_EQ(a.error, c.error);
  }
}

TEST(ToolNames, CompressedNameReplacesTheLastCharacter) {
  const std::pair<std::string, std::string> cases[] = {
      {"REPORT.DOC", "REPORT.DO_"}, {"setup.exe", "setup.ex_"}, {"README", "READM_"},
      {"a", "_"},                   {"NAME_", "NAME_"},          {"r\xC3\xA9sum\xC3\xA9", "r\xC3\xA9sum_"},
      {"\xF0\x9F\x98\x80", "_"},
  };
  for (const auto& [name, compressed] : cases) EXPECT_EQ(CompressedName(name), compressed) << name;
}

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
    EXPECT_EQ(r.name, c.restored);
  }
}

TEST(ToolNames, PathsJoinWithOneSeparator) {
  EXPECT_EQ(JoinPath("/tmp", "A"), "/tmp/A");
  EXPECT_EQ(JoinPath("/tmp/", "A"), "/tmp/A");
  EXPECT_EQ(JoinPath("/", "A"), "/A");
  EXPECT_EQ(BaseName("/a/b/SETUP.EX_"), "SETUP.EX_");
  EXPECT_EQ(BaseName("SETUP.EX_"), "SETUP.EX_");
}

Failure With(Problem p, std::string path = {}, int err = 0, std::optional<szdd::Error> codec = {}, uint8_t byte = 0) {
  Failure f(p, std::move(path), err);
  f.codec = codec;
  f.byte = byte;
  return f;
}

TEST(ToolMessages, EachFailureHasItsOwnLine) {
  Failure usage;
  usage.detail = "unknown option -x";
  Failure unexpected(Problem::Unexpected, "f");
  unexpected.detail = "thread creation failed";
  const std::pair<Failure, std::string> cases[] = {
      {usage, "expand: unknown option -x (usage: expand [-r] SOURCE DESTINATION; expand --help tells more)"},
      {With(Problem::SourceOpen, "a b", ENOENT), "expand: cannot open 'a b': No such file or directory"},
      {With(Problem::SourceOpen, "dir", EISDIR), "expand: cannot open 'dir': Is a directory"},
      {With(Problem::SourceNotRegular, "/dev/zero"), "expand: '/dev/zero' is not a regular file"},
      {With(Problem::SourceTooLarge, "big"), "expand: 'big' is 4 GiB or larger, more than a compressed file can hold"},
      {With(Problem::SourceRead, "m", EIO), "expand: cannot read 'm': Input/output error"},
      {With(Problem::SourceChanged, "f"), "expand: 'f' became shorter while it was read"},
      {With(Problem::SourceDamaged, "x", 0, szdd::Error::NotSzdd),
       "expand: 'x' is damaged: it begins with \"SZDD\" but the rest of its signature is wrong"},
      {With(Problem::SourceDamaged, "x", 0, szdd::Error::BadMode, 'B'),
       "expand: 'x' is damaged: its compression mode 'B' is unknown (only 'A' is)"},
      {With(Problem::SourceDamaged, "x", 0, szdd::Error::BadMode, 0),
       "expand: 'x' is damaged: its compression mode 0x00 is unknown (only 'A' is)"},
      {With(Problem::SourceDamaged, "x", 0, szdd::Error::TruncatedHeader), "expand: 'x' is damaged: its header is cut short"},
      {With(Problem::SourceDamaged, "x", 0, szdd::Error::TruncatedData),
       "expand: 'x' is damaged: its data ends before the length its header declares"},
      {With(Problem::SameAsSource, "a"), "expand: the output 'a' is the source itself"},
      {With(Problem::NameEndsInUnderscore, "d/A_"),
       "expand: the compressed name of 'd/A_' is its own name (it ends in \"_\"); give another DESTINATION"},
      {With(Problem::FolderNeedsRestore, "d"),
       "expand: 'd' is a folder: give the output's file name, or use -r to name it after the source"},
      {With(Problem::LastCharNotStorable, "r\xC3\xA9sum\xC3\xA9"),
       "expand: the last character of 'r\xC3\xA9sum\xC3\xA9' cannot be stored (printable ASCII only); name the "
       "output or leave out -r"},
      {With(Problem::NameNotStored, "A._"), "expand: 'A._' does not store the last character of its name; give the output's file name"},
      {With(Problem::NotCompressed, "A.TX_"),
       "expand: 'A.TX_' is not a compressed file, so its name cannot be restored; give the output's file name"},
      {With(Problem::NoUnderscore, "A.TXT"),
       "expand: the name of 'A.TXT' does not end in \"_\", so it cannot be restored; give the output's file name"},
      {With(Problem::UnusableStoredChar, "A._", 0, {}, '/'),
       "expand: 'A._' stores '/', which cannot end a file name; give the output's file name"},
      {With(Problem::DestinationCreate, "ro/A", EROFS), "expand: cannot create 'ro/A': Read-only file system"},
      {With(Problem::DestinationWrite, "full/A", ENOSPC), "expand: cannot write 'full/A': No space left on device"},
      {With(Problem::OutOfMemory), "expand: not enough memory"},
      {unexpected, "expand: cannot process 'f': thread creation failed"},
      {With(Problem::SourceOpen, "line\nbreak\x7F", ENOENT), "expand: cannot open 'line\\x0Abreak\\x7F': No such file or directory"},
  };
  for (const auto& [failure, text] : cases) EXPECT_EQ(FailureMessage("expand", failure), text);
}

TEST(ToolMessages, LzFailuresNameTheRightFile) {
  struct Case {
    int32_t code;
    int sysError;
    std::optional<szdd::Error> codec;
    Problem problem;
    std::string path;
  };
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
}

TEST(ToolMessages, HelpTellsHowFoldersAndNamesAreHandled) {
  for (const std::string& help : {CompressHelp(), ExpandHelp()}) {
    EXPECT_NE(help.find("[-r] SOURCE DESTINATION"), std::string::npos);
    EXPECT_NE(help.find("a folder is refused"), std::string::npos);
  }
  EXPECT_NE(CompressHelp().find("REPORT.DOC becomes REPORT.DO_"), std::string::npos);
  EXPECT_NE(ExpandHelp().find("SETUP.EX_ becomes SETUP.EXE"), std::string::npos);
}

}  // namespace
}  // namespace kestrel::tools
