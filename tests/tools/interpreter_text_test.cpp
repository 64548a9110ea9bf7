// The script interpreter's pure parts: lines, words, commands, the program search folders, the log
// lines and the report texts, each over a table; and the script's self-deletion at its last moment.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/lz/lz_test_support.h"
#include "tests/support/temp_dir.h"
#include "tools/program_lookup.h"
#include "tools/script_file.h"
#include "tools/script_messages.h"
#include "tools/script_parser.h"
#include "tools/script_report.h"
#include "tools/script_runner.h"

namespace kestrel::tools {
namespace {

using test::Listing;
using test::ReadWholeFile;
using test::TempDir;
using test::WriteBytes;

using Words = std::vector<std::string>;

// An ending closes a line instead of separating two, so "a\r\nb\r\n" gives two lines and not
// three, and "\r\n" alone gives one empty line. The last line counts without an ending too, and an
// empty line between others is kept, so later lines hold their position.
TEST(ScriptText, LinesEndInCrLfOrLf) {
  struct Case {
    std::string text;
    Words lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n\r\nb\n", {"a", "", "b"}},
      {"a\rb\r\n", {"a\rb"}},  // a lone CR is part of its line
      {"\r\n", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitScriptLines(c.text), c.lines) << c.text;
}

TEST(ScriptText, WordsSplitOnBlanksWithQuotesAndBackslashes) {
  struct Case {
    std::string line;
    Words words;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"", {}, ""},
      {" \t ", {}, ""},
      {"compress a b", {"compress", "a", "b"}, ""},
      {"  ren\ta \t b  ", {"ren", "a", "b"}, ""},
      {R"(ren /d/X.DO_ "Quarterly Report.do_")", {"ren", "/d/X.DO_", "Quarterly Report.do_"}, ""},
      {R"(a\ b c\\d e\"f)", {"a b", "c\\d", "e\"f"}, ""},
      {R"("in \ quotes \" x)", {"in \\ quotes \\", "x"}, ""},  // inside quotes a backslash is plain
      {R"(a"b c"d)", {"ab cd"}, ""},
      {R"("" x)", {"", "x"}, ""},
      {R"(\\)", {"\\"}, ""},
      {"$(rm -rf x) `id` %PATH% a;b&c|d *.txt ~ 'q'", {"$(rm", "-rf", "x)", "`id`", "%PATH%", "a;b&c|d", "*.txt", "~", "'q'"}, ""},
      {"\xC3\xBC\xC3\x9F x", {"\xC3\xBC\xC3\x9F", "x"}, ""},
      {R"(ren a "b)", {}, "a double quote is not closed"},
      {R"(del a\)", {}, "a backslash ends the line"},
      {std::string("del a\0b", 7), {}, "a NUL character in the line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SplitResult r = SplitWords(c.line);
    EXPECT_EQ(r.error, c.error);
    // Words are compared only where no error is expected; what a failed split leaves in them is
    // not fixed here.
    if (c.error.empty()) {
      EXPECT_EQ(r.words, c.words);
    }
  }
}

TEST(ScriptText, CommandsAndTheirArguments) {
  struct Case {
    std::string line;
    ScriptCommand::Kind kind;
    Words args;
    std::string error;
  };
  // The command name matches in either case, and the number of arguments must be exact. Quotes
  // bind before the command is looked up, so "compress a" in quotes is one word and an unknown
  // command. An empty line is Blank, which is no error.
  const std::vector<Case> cases = {
      {"", ScriptCommand::Blank, {}, ""},
      {"compress a b", ScriptCommand::Compress, {"a", "b"}, ""},
      {"COMPRESS a b", ScriptCommand::Compress, {"a", "b"}, ""},
      {R"(Ren a "b c")", ScriptCommand::Ren, {"a", "b c"}, ""},
      {"del _tempcom.bat", ScriptCommand::Del, {"_tempcom.bat"}, ""},
      {"compress a", ScriptCommand::Invalid, {}, "wrong number of arguments: the form is compress SOURCE DESTINATION"},
      {"ren a b c", ScriptCommand::Invalid, {}, "wrong number of arguments: the form is ren FILE NEWNAME"},
      {"del", ScriptCommand::Invalid, {}, "wrong number of arguments: the form is del FILE"},
      {"rm -rf /", ScriptCommand::Invalid, {}, "unknown command"},
      {"\"compress a\" b", ScriptCommand::Invalid, {}, "unknown command"},
      {R"(ren a "b)", ScriptCommand::Invalid, {}, "a double quote is not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptCommand cmd = ParseScriptLine(c.line);
    EXPECT_EQ(cmd.kind, c.kind);
    // Compared for failed lines as well: an Invalid command must carry no arguments, even when its
    // words could be split.
    EXPECT_EQ(cmd.args, c.args);
    EXPECT_EQ(cmd.error, c.error);
  }
}

TEST(ScriptText, SearchFoldersAndPathArguments) {
  // The interpreter's own folder comes first, before the entries of PATH. Empty entries are
  // dropped, since by Unix custom they would mean the current folder; "/a::/b:" therefore adds
  // just /a and /b. A null PATH leaves the own folder alone.
  EXPECT_EQ(ProgramSearchFolders("/own", "/a::/b:"), (Words{"/own", "/a", "/b"}));
  EXPECT_EQ(ProgramSearchFolders("/own", ":/a"), (Words{"/own", "/a"}));
  EXPECT_EQ(ProgramSearchFolders("/own", nullptr), (Words{"/own"}));
  // A leading dash gets "./" in front, so that a program handed the name does not take it for an
  // option. A dash further on, as in "/d/-r" or "a-b", needs nothing.
  EXPECT_EQ(PathArgument("-r"), "./-r");
  EXPECT_EQ(PathArgument("/d/-r"), "/d/-r");
  EXPECT_EQ(PathArgument("a-b"), "a-b");
}

TEST(ScriptText, LogLines) {
  struct Case {
    ScriptFailure failure;
    size_t line;
    std::string text;
  };
  // The last two values of the initializer are the system error and then the exit status or signal
  // number: 2 in the first place reads "No such file or directory" below, 9 in the second reads
  // "signal 9 (Killed)".
  ScriptFailure failed{ScriptFailure::ProgramFailed, "/p/compress.exe", {}, 0, 1};
  failed.detail = "compress: cannot open '/x': No such file or directory";
  ScriptFailure bad{ScriptFailure::BadLine, "ren a \"b"};
  bad.detail = "a double quote is not closed";
  ScriptFailure usage{ScriptFailure::Usage};
  usage.detail = "no script given";
  // Line number 0 means the failure concerns the script as a whole, and the text then has no "line
  // N". A control byte in a path is written out as \x01.
  const std::vector<Case> cases = {
      {failed, 1,
       "kestrel-run - '_tempcom.bat' line 1: '/p/compress.exe' failed with exit status 1: compress: cannot open "
       "'/x': No such file or directory"},
      {bad, 2, "kestrel-run - '_tempcom.bat' line 2: cannot run the line 'ren a \"b': a double quote is not closed"},
      {{ScriptFailure::ProgramMissing, {}, "compress.exe"},
       3,
       "kestrel-run - '_tempcom.bat' line 3: compress: no compress.exe beside the interpreter or in a folder of "
       "PATH"},
      {{ScriptFailure::RenameExists, "/d/A\x01.DO_", "B.do_"},
       4,
       "kestrel-run - '_tempcom.bat' line 4: ren: '/d/A\\x01.DO_' is not renamed to 'B.do_': a file of that name "
       "already exists"},
      {{ScriptFailure::ProgramKilled, "/p/compress.exe", {}, 0, 9},
       5,
       "kestrel-run - '_tempcom.bat' line 5: '/p/compress.exe' was ended by signal 9 (Killed)"},
      {{ScriptFailure::ScriptUnreadable, "_tempcom.bat", {}, 2},
       0,
       "kestrel-run - '_tempcom.bat': cannot read the script '_tempcom.bat': No such file or directory"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptLogText("_tempcom.bat", c.line, c.failure), c.text);
  EXPECT_EQ(ScriptLogText("", 0, usage), "kestrel-run - no script given (usage: kestrel-run SCRIPT)");
}

TEST(ScriptText, WhatTheRunningProgramIsToldOfAFailedRun) {
  ScriptFailure full{ScriptFailure::ProgramFailed, "/p/compress.exe", {}, 0, 1};
  full.detail = "compress: cannot write '/o/a.tx_': No space left on device";
  // The names in the opening words come from the parsed command, the rest from the failure.
  // Compress and ren say which result is lacking; del, below, gives the failure's text alone.
  EXPECT_EQ(ScriptReportText(ParseScriptLine("compress /w/a.txt /o/a.tx_"), full),
            "The file '/w/a.txt' was not compressed to '/o/a.tx_': '/p/compress.exe' failed with exit status 1: "
            "compress: cannot write '/o/a.tx_': No space left on device");
  EXPECT_EQ(ScriptReportText(ParseScriptLine("ren /o/A.TX_ \"a b.tx_\""),
                             ScriptFailure{ScriptFailure::RenameExists, "/o/A.TX_", "a b.tx_"}),
            "The compressed file '/o/A.TX_' did not get its name 'a b.tx_': ren: '/o/A.TX_' is not renamed to "
            "'a b.tx_': a file of that name already exists");
  EXPECT_EQ(ScriptReportText(ParseScriptLine("del x"), ScriptFailure{ScriptFailure::DeleteFailed, "x", {}, 13}),
            "del: cannot delete 'x': Permission denied");

  // Texts are joined with CR LF and none follows the last. Five are shown and the rest counted, so
  // seven give "2 more"; a single text of 5000 characters is cut to 3000 plus dots.
  EXPECT_EQ(ReportText({}), "");
  EXPECT_EQ(ReportText({"one", "two"}), "one\r\ntwo");
  EXPECT_EQ(ReportText({"1", "2", "3", "4", "5", "6", "7"}),
            "1\r\n2\r\n3\r\n4\r\n5\r\n(and 2 more failures, in error.log)");
  EXPECT_EQ(ReportText({std::string(5000, 'x')}), std::string(3000, 'x') + "...");
}

// The self-deletion's second look: a script written over this run's between the first check and
// the move of its name is given its name back, whole, and not removed.
TEST(ScriptFile, AScriptWrittenOverItAtTheLastMomentIsKept) {
  TempDir dir;
  const std::string path = dir / "_tempcom.bat";
  WriteBytes(path, "compress a b\r\ndel _tempcom.bat\r\n");
  ScriptFile script;
  ASSERT_EQ(script.Open(path, dir.path()), 0);
  int error = 0;
  const std::string newer = "compress c d\r\ndel _tempcom.bat\r\n";
  for (const bool sameFile : {true, false}) {
    SCOPED_TRACE(sameFile ? "written over the same file" : "written aside and renamed over it");
    const ScriptFile::Deletion d = script.DeleteIfUnchanged(error, [&] {
      if (sameFile) {
        WriteBytes(path, newer);
      } else {
        // The rename puts a different file under the name in one step, whereas the other case
        // changes the content of the file already there.
        WriteBytes(path + ".new", newer);
        std::rename((path + ".new").c_str(), path.c_str());
      }
    });
    EXPECT_EQ(d, ScriptFile::Deletion::Kept);
    EXPECT_EQ(ReadWholeFile(path), newer);
    // The listing also proves that no side name is left behind, neither the one used for the move
    // nor ".new".
    EXPECT_EQ(Listing(dir.path()), (Words{"_tempcom.bat"}));
  }
  // Unchanged, it goes.
  ScriptFile again;
  // A fresh object is needed because the first one was opened on the old content, and the newer
  // script would count as changed against it.
  ASSERT_EQ(again.Open(path, dir.path()), 0);
  EXPECT_EQ(again.DeleteIfUnchanged(error), ScriptFile::Deletion::Deleted);
  EXPECT_TRUE(Listing(dir.path()).empty());
}

}  // namespace
}  // namespace kestrel::tools
