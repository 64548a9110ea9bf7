// compress.exe and expand as a user runs them: real binaries on real files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/version.h"
#include "tests/lz/lz_test_support.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

// Takes the arguments by value, so that the executable can be put in front of them:
// Tool(COMPRESS_EXE, {"a", "b"}) runs the command {COMPRESS_EXE, "a", "b"}. The two wrappers below
// differ just in the binary they start.
RunResult Tool(const char* exe, std::vector<std::string> args) {
  args.insert(args.begin(), exe);
  return RunProgram(args);
}
RunResult Compress(std::vector<std::string> args) { return Tool(COMPRESS_EXE, std::move(args)); }
RunResult Expand(std::vector<std::string> args) { return Tool(EXPAND_EXE, std::move(args)); }

// The tools print nothing when they succeed, so any output at all counts as an error here. The
// stderr text is added to a wrong exit status, so that the tool's own reason shows in the report.
void ExpectSilentSuccess(const RunResult& r) {
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

// A failure as the user sees it: exit status 1, nothing on stdout, and this one line on stderr.
void ExpectFailure(const RunResult& r, const std::string& line) {
  // The signal number tells a crash apart from an ordinary wrong exit status, which would
  // otherwise look alike here.
  EXPECT_EQ(r.exitCode, 1) << r.err << (r.signal ? "killed by signal " + std::to_string(r.signal) : "");
  EXPECT_EQ(r.out, "");
  // The whole of stderr is compared, so a second message after the right one fails as well.
  EXPECT_EQ(r.err, line + "\n");
}

// text with each "@/" standing for the folder dir.
std::string InFolder(std::string text, const std::string& dir) {
  // Only the "@" is replaced and its slash stays. The search goes on behind the inserted folder
  // name, so that name is never scanned again. With dir "/tmp/x", "@/a" becomes "/tmp/x/a" and the
  // search resumes at index 6, the kept slash.
  for (size_t at = text.find("@/"); at != std::string::npos; at = text.find("@/", at + dir.size()))
    text.replace(at, 1, dir);
  return text;
}

// Byte 9 of the compressed header holds the last character of the original name, right after the
// mode byte at 8. A file shorter than ten bytes makes at() throw, which fails the test instead of
// reading past the end.
uint8_t StoredChar(const std::string& path) { return static_cast<uint8_t>(ReadWholeFile(path).at(9)); }

using Names = std::vector<std::string>;

TEST(Tools, HelpAndWrongCommandLines) {
  for (const char* exe : {COMPRESS_EXE, EXPAND_EXE}) {
    SCOPED_TRACE(exe);
    // By the file name: the folders above may hold either word.
    const std::string tool = std::filesystem::path(exe).filename().string().find("compress") != std::string::npos
                                 ? "compress.exe"
                                 : "expand";
    RunResult help = Tool(exe, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind with start position 0 can match at the very beginning alone, so this checks how the
    // help starts and leaves the rest of its text free to change.
    EXPECT_EQ(help.out.rfind("Usage: " + tool + " [-r] SOURCE DESTINATION\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    RunResult version = Tool(exe, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, tool + " (Kestrel) " + kVersionText + "\n");
    const bool isCompress = tool == "compress.exe";
    // The hints differ because expand also takes several sources and --list. Each one ends in a
    // newline, so the comparison below covers all of stderr.
    const std::string usage = isCompress
                                  ? " (usage: " + tool + " [-r] SOURCE DESTINATION; " + tool + " --help tells more)\n"
                                  : " (usage: " + tool + " [-r] SOURCE... DESTINATION, or " + tool +
                                        " --list SOURCE...; " + tool + " --help tells more)\n";
    // Mistakes in the command line end with exit status 2, unlike failures in the work itself,
    // which end with 1 (see ExpectFailure).
    std::vector<std::pair<Names, std::string>> wrong = {
        {{}, "SOURCE and DESTINATION are needed"},
        {{"a"}, "SOURCE and DESTINATION are needed"},
        {{"-q", "a", "b"}, "unknown option -q"},
    };
    if (isCompress) {
      wrong.push_back({{"a", "b", "c"}, "too many names: only SOURCE and DESTINATION are taken"});
      wrong.push_back({{"--list", "a"}, "unknown option --list"});
    } else {
      // Three names are not wrong in themselves for expand: the last one has to be a folder. The
      // names are taken in the working directory, so this row needs it to hold no folder "c".
      wrong.push_back({{"a", "b", "c"}, "with several SOURCEs, DESTINATION must be a folder"});
      wrong.push_back({{"--list"}, "--list needs a SOURCE"});
    }
    for (const auto& [args, what] : wrong) {
      SCOPED_TRACE(testing::PrintToString(args));
      RunResult r = Tool(exe, args);
      EXPECT_EQ(r.exitCode, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, tool + ": " + what + usage);
    }
  }
}

// Installed, the tools are links named kestrel-compress and kestrel-expand: they go by those names,
// and compress points to kestrel-expand, never to the other Unix expand.
TEST(Tools, InstalledNamesAreTheNamesTheyUse) {
  TempDir dir;
  // The links lead to the same binaries the other tests run. A tool must therefore take its name
  // from the way it was started, not from the file the link leads to.
  ASSERT_EQ(symlink(COMPRESS_EXE, (dir / "kestrel-compress").c_str()), 0);
  ASSERT_EQ(symlink(EXPAND_EXE, (dir / "kestrel-expand").c_str()), 0);
  for (const char* tool : {"kestrel-compress", "kestrel-expand"}) {
    SCOPED_TRACE(tool);
    RunResult help = RunProgram({dir / tool, "--help"});
    EXPECT_EQ(help.out.rfind(std::string("Usage: ") + tool + " [-r] SOURCE DESTINATION\n", 0), 0u) << help.out;
    EXPECT_EQ(RunProgram({dir / tool, "--version"}).out, std::string(tool) + " (Kestrel) " + kVersionText + "\n");
    RunResult wrong = RunProgram({dir / tool, "a"});
    // The compared beginning stops at "SOURCE" because the two usage lines part there: compress
    // goes on with " DESTINATION", expand with "... DESTINATION".
    EXPECT_EQ(
        wrong.err.rfind(std::string(tool) + ": SOURCE and DESTINATION are needed (usage: " + tool + " [-r] SOURCE", 0),
        0u)
        << wrong.err;
    ExpectFailure(RunProgram({dir / tool, dir / "missing", dir / "out"}),
                  std::string(tool) + ": cannot open '" + dir / "missing" + "': No such file or directory");
  }
  const std::string help = RunProgram({dir / "kestrel-compress", "--help"}).out;
  EXPECT_NE(help.find("so that kestrel-expand -r can restore"), std::string::npos) << help;
  // The leading space matters: "kestrel-expand -r" also contains "expand -r", but with a hyphen
  // before it, so only the bare name is found here.
  EXPECT_EQ(help.find(" expand -r"), std::string::npos) << help;
}

// A FIFO without a writer is refused at once (reading it would wait forever, or drain it), and so
// is a device.
TEST(Tools, SourcesThatAreNotRegularFilesAreRefused) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  dir.MakeFolder("folder");
  // Begins with the quote that closes the file name, so it can be appended straight to the path.
  const std::string notRegular = "' is not a regular file (a pipe, device or socket cannot be read as one)";
  // Each row is a full command and its one line on stderr. The -r row is there because expand has
  // to look into the source for the stored character before it can name the output, and must
  // refuse the FIFO at that point too.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{EXPAND_EXE, dir / "fifo", dir / "out"}, "expand: '" + dir / "fifo" + notRegular},
      {{EXPAND_EXE, "-r", dir / "fifo", dir / "folder"}, "expand: '" + dir / "fifo" + notRegular},
      {{EXPAND_EXE, "/dev/zero", dir / "out"}, "expand: '/dev/zero" + notRegular},
      {{COMPRESS_EXE, dir / "fifo", dir / "out"}, "compress.exe: '" + dir / "fifo" + notRegular},
  };
  for (const auto& [argv, line] : cases) {
    SCOPED_TRACE(argv.back());
    RunResult r = RunProgram(argv, "/dev/null", 10000);
    // Checked apart from the message, so that a tool stuck waiting for a writer is told from one
    // that failed with the wrong words.
    EXPECT_FALSE(r.timedOut);
    ExpectFailure(r, line);
  }
  // No "out" was created and the FIFO is still in place; the next line shows that -r left nothing
  // in its folder either.
  EXPECT_EQ(Listing(dir.path()), (Names{"fifo", "folder"}));
  EXPECT_EQ(Listing(dir / "folder"), Names{});
}

TEST(Tools, CompressThenExpandGivesTheFileBack) {
  TempDir dir;
  // The sizes are 0, 1, 300000 and 100000 bytes. The order counts: the last input is shorter than
  // the one before it, while "packed" and "back" are used again in every round.
  for (const std::string& data : {std::string(), std::string("x"), TextBytes(300000), RandomBytes(100000, 6)}) {
    SCOPED_TRACE(data.size());
    WriteBytes(dir / "in", data);
    ExpectSilentSuccess(Compress({dir / "in", dir / "packed"}));
    // Without -r no character is stored, and the header holds 0 in its place.
    EXPECT_EQ(StoredChar(dir / "packed"), 0);
    ExpectSilentSuccess(Expand({dir / "packed", dir / "back"}));
    // Also shows that an existing output is cut to its new length: if the 300000 bytes of the
    // third round were merely overwritten by the 100000 of the fourth, the old tail would remain.
    EXPECT_EQ(ReadWholeFile(dir / "back"), data);
  }
  EXPECT_EQ(Listing(dir.path()), (Names{"back", "in", "packed"}));
}

TEST(Tools, RestoreOptionNamesBothWays) {
  TempDir dir;
  const std::string data = TextBytes(20000);
  WriteBytes(dir.MakeFolder("in") + "/REPORT.DOC", data);
  dir.MakeFolder("packed");
  dir.MakeFolder("back");

  ExpectSilentSuccess(Compress({"-r", dir / "in/REPORT.DOC", dir / "packed"}));
  // The last character of the name gives way to "_", and the lost "C" goes into the header, as the
  // next check shows. Expand with -r puts the two together again to get REPORT.DOC.
  EXPECT_EQ(Listing(dir / "packed"), (Names{"REPORT.DO_"}));
  EXPECT_EQ(StoredChar(dir / "packed/REPORT.DO_"), 'C');
  ExpectSilentSuccess(Expand({"-r", dir / "packed/REPORT.DO_", dir / "back/"}));
  EXPECT_EQ(Listing(dir / "back"), (Names{"REPORT.DOC"}));
  EXPECT_EQ(ReadWholeFile(dir / "back/REPORT.DOC"), data);

  // With a file as DESTINATION, -r stores the character and the given name is kept.
  ExpectSilentSuccess(Compress({"-r", dir / "in/REPORT.DOC", dir / "packed/other"}));
  EXPECT_EQ(StoredChar(dir / "packed/other"), 'C');

  // A name that already ends in "_" keeps it, which is fine in another folder.
  WriteBytes(dir / "in/NOTES_", data);
  ExpectSilentSuccess(Compress({"-r", dir / "in/NOTES_", dir / "packed"}));
  // The stored character is "_" itself, so packed and original names are equal and only the
  // different folder keeps the output off its source. Within one folder compress refuses this, see
  // "own name in own folder" below.
  EXPECT_EQ(StoredChar(dir / "packed/NOTES_"), '_');
}

// An existing DESTINATION stays the same file, also in a folder that cannot be written.
TEST(Tools, AnExistingDestinationKeepsItsIdentityAlsoInAReadOnlyFolder) {
  TempDir dir;
  const std::string data = TextBytes(100000);
  WriteBytes(dir / "in", data);
  // Packed by the library rather than by compress, so the expand half of this test does not depend
  // on what the compress half did.
  WriteBytes(dir / "in._", Encoded(data));
  const std::string folder = dir.MakeFolder("ro"), old = dir / "ro/old";
  WriteBytes(old, "old content");
  // A second name for the same file. Writing into "old" in place changes what "other" shows,
  // whereas putting a new file under the name "old" would leave "other" with "old content".
  ASSERT_EQ(link(old.c_str(), (dir / "ro/other").c_str()), 0);
  // A mode that a newly created file would not normally get, so that a replaced file stands out.
  ASSERT_EQ(chmod(old.c_str(), 0604), 0);
  // Comes after the setup, which still has to create names in the folder. Declared after dir, so
  // it is destroyed before the temporary folder is.
  ReadOnlyFolder ro(folder, old);
  if (!ro.error().empty()) GTEST_SKIP() << "no read-only folder here: " << ro.error();
  // Taken after link and chmod, so that the changes made by the setup are not mistaken for changes
  // made by the tools.
  const FileIdentity before = IdentityOf(old);

  ExpectSilentSuccess(Compress({dir / "in", old}));
  EXPECT_EQ(ReadWholeFile(dir / "ro/other"), Encoded(data));
  EXPECT_EQ(IdentityOf(old), before);
  ExpectSilentSuccess(Expand({dir / "in._", old}));
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two texts of 100000 bytes.
  EXPECT_TRUE(ReadWholeFile(dir / "ro/other") == data);
  EXPECT_EQ(IdentityOf(old), before);
  // No helper file was left beside the destination.
  EXPECT_EQ(Listing(folder), (Names{"old", "other"}));
}

TEST(Tools, ExpandOntoItsOwnSource) {
  TempDir dir;
  const std::string data = TextBytes(100000);
  WriteBytes(dir / "in", data);
  ExpectSilentSuccess(Compress({dir / "in", dir / "self"}));
  // Source and destination are one path, so expand must not overwrite packed data it has yet to
  // read. Compress refuses the same request, see the "same file" case.
  ExpectSilentSuccess(Expand({dir / "self", dir / "self"}));
  EXPECT_EQ(ReadWholeFile(dir / "self"), data);
}

// One row of the failure tables for both tools. RunFailureCases turns args into real paths and
// line into the expected message, both with the folder made for that row.
struct FailureCase {
  const char* name;
  std::vector<std::string> args;  // relative names are taken inside the test's folder
  std::string line;               // what the tool says, "@/" standing for the test's folder
};

// Runs each case in a fresh folder holding the given files, and checks that the folder is as it
// was afterwards (nothing created, nothing changed).
void RunFailureCases(const char* exe, const std::vector<FailureCase>& cases,
                     const std::vector<std::pair<std::string, std::string>>& files) {
  // Each case gets its own TempDir, so whatever one case leaves behind cannot decide the result of
  // the next.
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.MakeFolder("folder");
    for (const auto& [name, content] : files) WriteBytes(dir / name, content);
    std::vector<std::string> args;
    // Options, absolute paths and empty arguments pass unchanged; the rest are put inside the
    // test's folder. So "-r" and "/dev/zero" stay as they are, "missing" becomes a path in the
    // folder, and "." means the folder itself.
    for (const std::string& a : c.args) args.push_back(a.empty() || a[0] == '/' || a[0] == '-' ? a : dir / a);
    ExpectFailure(Tool(exe, args), InFolder(c.line, dir.path()));
    Names expected{"folder"};
    for (const auto& f : files) expected.push_back(f.first);
    // The files stand in the order of their table, while the comparison with Listing depends on
    // order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing(dir.path()), expected);
    // Several cases name this folder as DESTINATION, so a partial output could be in here rather
    // than beside the sources.
    EXPECT_EQ(Listing(dir / "folder"), Names{});
    // Matters most where "old" is the destination: damage found late in the data must still leave
    // its former content.
    for (const auto& [name, content] : files) EXPECT_EQ(ReadWholeFile(dir / name), content) << name;
  }
}

TEST(Tools, CompressFailuresLeaveEverythingAsItWas) {
  // The accented name is UTF-8, so its last byte is 0xA9, outside the printable ASCII that the
  // header's character may hold. "NAME_" serves the case where the compressed name equals the
  // source's.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"REPORT.DOC", TextBytes(5000)}, {"NAME_", "underscore"}, {"r\xC3\xA9sum\xC3\xA9", "accent"}, {"old", "old"}};
  // Bytes of UTF-8 appear unchanged in the messages, but control characters are escaped: the
  // newline in the last case is shown as \x0A, which keeps the message on one line.
  RunFailureCases(
      COMPRESS_EXE,
      {
          {"missing source", {"missing", "out"}, "compress.exe: cannot open '@/missing': No such file or directory"},
          {"folder as source", {"folder", "out"}, "compress.exe: cannot open '@/folder': Is a directory"},
          {"device as source",
           {"/dev/zero", "out"},
           "compress.exe: '/dev/zero' is not a regular file (a pipe, device or socket cannot be read as one)"},
          {"folder without -r",
           {"REPORT.DOC", "folder"},
           "compress.exe: '@/folder' is a folder: give the output's file name, or use -r to name it after the "
           "source"},
          {"missing folder",
           {"REPORT.DOC", "nowhere/out"},
           "compress.exe: cannot create '@/nowhere/out': No such file or directory"},
          {"same file", {"REPORT.DOC", "REPORT.DOC"}, "compress.exe: the output '@/REPORT.DOC' is the source itself"},
          {"own name in own folder",
           {"-r", "NAME_", "."},
           "compress.exe: the compressed name of '@/NAME_' is its own name (it ends in \"_\"); give another "
           "DESTINATION"},
          {"last character not ASCII",
           {"-r", "r\xC3\xA9sum\xC3\xA9", "folder"},
           "compress.exe: the last character of '@/r\xC3\xA9sum\xC3\xA9' cannot be stored (printable ASCII "
           "only); name the output or leave out -r"},
          {"control characters in a name",
           {"line\nbreak\x7F", "out"},
           "compress.exe: cannot open '@/line\\x0Abreak\\x7F': No such file or directory"},
      },
      files);
}

TEST(Tools, CompressRefusesALinkToItsSourceAndHugeFiles) {
  TempDir dir;
  WriteBytes(dir / "in", "data");
  // The two paths differ although the file is one, so comparing names would not find this out.
  ASSERT_EQ(link((dir / "in").c_str(), (dir / "hard").c_str()), 0);
  ExpectFailure(Compress({dir / "in", dir / "hard"}),
                "compress.exe: the output '" + dir / "hard" + "' is the source itself");
  // The refusal has to come before the output is opened for writing with truncation, or the source
  // would be empty by now.
  EXPECT_EQ(ReadWholeFile(dir / "hard"), "data");

  // 4 GiB, sparse: refused before anything is read.
  int fd = open((dir / "huge").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // 0x100000000 is 4294967296, the smallest size that is refused: a 32-bit length ends at
  // 0xFFFFFFFF, one less.
  ASSERT_EQ(ftruncate(fd, 0x100000000LL), 0);
  close(fd);
  ExpectFailure(Compress({dir / "huge", dir / "out"}),
                "compress.exe: '" + dir / "huge" + "' is 4 GiB or larger, more than a compressed file can hold");
  EXPECT_EQ(Listing(dir.path()), (Names{"hard", "huge", "in"}));
}

// Returns the content of a prepared damaged file. RunFailureCases writes it anew into each test
// folder, so the tools never work on the originals.
std::string BadFile(const std::string& name) { return ReadWholeFile(std::string(LZ_BAD_FILES_DIR) + "/" + name); }

TEST(Tools, ExpandFailuresLeaveEverythingAsItWas) {
  std::string compressedNoName = Encoded("data");
  std::string modeZero = Encoded("data");
  // Byte 8 is the compression mode, right after the eight bytes of signature. Zero cannot be
  // printed as a character, so the message must give it as 0x00, whereas 'B' is shown in quotes.
  modeZero[8] = '\0';
  const std::vector<std::pair<std::string, std::string>> files = {
      {"NONAME._", compressedNoName},
      {"PLAIN.TX_", "not compressed"},
      {"NOTES.AB$", Encoded("data")},
      {"old", "old"},
      {"wrong-magic.tx_", BadFile("wrong-magic.tx_")},
      {"mode-not-A.tx_", BadFile("mode-not-A.tx_")},
      {"header-cut-short.tx_", BadFile("header-cut-short.tx_")},
      {"cut-inside-match.tx_", BadFile("cut-inside-match.tx_")},
      {"cut-after-control-byte.tx_", BadFile("cut-after-control-byte.tx_")},
      {"length-larger-than-data.tx_", BadFile("length-larger-than-data.tx_")},
      {"length-ffffffff.tx_", BadFile("length-ffffffff.tx_")},
      {"mode-zero._", modeZero},
  };
  const std::string damaged = "' is damaged: ";
  // Shared by the cases whose header is in order but whose data runs out, wherever the cut falls.
  // A declared length of 0xFFFFFFFF has to end this way too, not in a complaint about memory.
  const std::string dataEnds = damaged + "its data ends before the length its header declares";
  // The destinations vary on purpose: "out" must not appear, and "old" must keep its content.
  // /proc/self/mem can be opened but not read at its start, which tests a failing read apart from
  // a failing open.
  RunFailureCases(
      EXPAND_EXE,
      {
          {"missing source", {"missing", "out"}, "expand: cannot open '@/missing': No such file or directory"},
          {"folder as source", {"folder", "out"}, "expand: cannot open '@/folder': Is a directory"},
          {"unreadable source", {"/proc/self/mem", "out"}, "expand: cannot read '/proc/self/mem': Input/output error"},
          {"folder without -r",
           {"NONAME._", "folder"},
           "expand: '@/folder' is a folder: give the output's file name, or use -r to name it after the source"},
          {"missing folder",
           {"NONAME._", "nowhere/out"},
           "expand: cannot create '@/nowhere/out': No such file or directory"},
          {"not compressed",
           {"-r", "PLAIN.TX_", "folder"},
           "expand: '@/PLAIN.TX_' is not a compressed file, so its name cannot be restored; give the output's file "
           "name"},
          {"own name by the table",
           {"-r", "NOTES.AB$", "."},
           "expand: the restored name of '@/NOTES.AB$' is its own name; give the output's file name or another folder"},
          {"-r on a damaged file",
           {"-r", "mode-not-A.tx_", "folder"},
           "expand: '@/mode-not-A.tx_" + damaged + "its compression mode 'B' is unknown (only 'A' is)"},
          {"wrong magic",
           {"wrong-magic.tx_", "old"},
           "expand: '@/wrong-magic.tx_" + damaged + "it begins with \"SZDD\" but the rest of its signature is wrong"},
          {"mode other than A",
           {"mode-not-A.tx_", "old"},
           "expand: '@/mode-not-A.tx_" + damaged + "its compression mode 'B' is unknown (only 'A' is)"},
          {"mode byte not printable",
           {"mode-zero._", "old"},
           "expand: '@/mode-zero._" + damaged + "its compression mode 0x00 is unknown (only 'A' is)"},
          {"header cut short",
           {"header-cut-short.tx_", "out"},
           "expand: '@/header-cut-short.tx_" + damaged + "its header is cut short"},
          {"cut inside a match", {"cut-inside-match.tx_", "out"}, "expand: '@/cut-inside-match.tx_" + dataEnds},
          {"cut after a control byte",
           {"cut-after-control-byte.tx_", "old"},
           "expand: '@/cut-after-control-byte.tx_" + dataEnds},
          {"length larger than data",
           {"length-larger-than-data.tx_", "out"},
           "expand: '@/length-larger-than-data.tx_" + dataEnds},
          {"length 0xFFFFFFFF", {"length-ffffffff.tx_", "folder/out"}, "expand: '@/length-ffffffff.tx_" + dataEnds},
      },
      files);
}

TEST(Tools, CompressStopsCleanlyWhenTheDiskFillsWhileItWorks) {
  // Several blocks of input, so that the encoder has work under way when a write fails; a failure
  // that escaped it then would crash it now and then, hence the repetitions.
  TempDir dir;
  // Random data hardly shrinks, so about 1 MiB has to be written. /dev/full can be opened like any
  // device and then fails every write, so the error comes in the middle of the work and not at the
  // start.
  WriteBytes(dir / "in", RandomBytes(1 << 20, 9));
  for (int i = 0; i < 6; ++i)
    ExpectFailure(Compress({dir / "in", "/dev/full"}),
                  "compress.exe: cannot write '/dev/full': No space left on device");
}

// A kernel attribute claims 4096 bytes and gives fewer: to compress it is a file that shrank.
TEST(Tools, CompressNoticesASourceThatGivesFewerBytesThanItsSize) {
  TempDir dir;
  // Which of these exist depends on the kernel and its settings, so they are tried in turn and the
  // first suitable one decides the test.
  for (const char* attribute : {"/sys/kernel/mm/transparent_hugepage/enabled", "/sys/power/state", "/sys/kernel/profiling"}) {
    struct stat st {};
    const std::string content = ReadWholeFile(attribute);
    // Passes over attributes that are missing, cannot be read or are empty, and those whose
    // content is as long as the size they claim, since nothing would be missing from them.
    if (stat(attribute, &st) != 0 || content.empty() || content.size() >= static_cast<size_t>(st.st_size)) continue;
    ExpectFailure(Compress({attribute, dir / "out"}),
                  "compress.exe: '" + std::string(attribute) + "' became shorter while it was read");
    // The shortage shows only during reading, yet no partial output may stay behind.
    EXPECT_EQ(Listing(dir.path()), Names{});
    return;
  }
  GTEST_SKIP() << "no kernel attribute readable here that is shorter than its size";
}

// With the address space cut to about what the tool needs to start (the least, in steps of 256 KiB,
// with which it prints its help), its buffers cannot be had.
TEST(Tools, CompressWithoutMemoryForItsBuffersSaysSo) {
  const std::string prlimit = "/usr/bin/prlimit";
  if (access(prlimit.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << prlimit << " to limit the address space";
  TempDir dir;
  WriteBytes(dir / "in", RandomBytes(1 << 20, 10));
  // Tries 2 MiB to 64 MiB, at most 249 limits. Going upwards is essential: the first limit that
  // lets the tool start leaves it the least room for its buffers.
  for (size_t kib = 2048; kib <= 65536; kib += 256) {
    // The limit is given in bytes, so the first one is 2048 * 1024 = 2097152.
    const std::string limit = "--as=" + std::to_string(kib * 1024);
    // A failure here means that the program cannot even start under this limit, which says nothing
    // yet about its buffers.
    if (RunProgram({prlimit, limit, "--", COMPRESS_EXE, "--help"}).exitCode != 0) continue;
    ExpectFailure(RunProgram({prlimit, limit, "--", COMPRESS_EXE, dir / "in", dir / "out"}),
                  "compress.exe: not enough memory");
    EXPECT_EQ(Listing(dir.path()), Names{"in"});
    return;
  }
  // A failure rather than a skip, because prlimit is there and the tool should have started under
  // one of the limits.
  FAIL() << "compress does not start even with 64 MiB of address space";
}

TEST(Tools, ReadOnlyFolderFullDiskAndUnreadableSource) {
  TempDir dir;
  const std::string data = RandomBytes(1 << 20, 7);
  WriteBytes(dir / "in", data);
  WriteBytes(dir / "in._", Encoded(data));
  std::string ro = dir.MakeFolder("ro"), small = dir.MakeFolder("small");
  // Must be written before the folder is mounted read-only.
  WriteBytes(ro + "/old", "old");
  ScopedMount roMount = ScopedMount::ReadOnly(ro);
  if (!roMount.error().empty()) GTEST_SKIP() << "no read-only bind mount here: " << roMount.error();
  // 64 KiB is far too small for both outputs: the 1 MiB of random data hardly shrinks when packed,
  // and expanding gives the full 1 MiB.
  ScopedMount smallMount = ScopedMount::SmallFileSystem(small, 64 * 1024);
  if (!smallMount.error().empty()) GTEST_SKIP() << "no small file system here: " << smallMount.error();
  // Written after mounting, because the mount hides whatever the folder held before.
  WriteBytes(small + "/old", "old");

  // "old" exists and "new" does not, so both opening an existing destination and creating one are
  // tried.
  for (std::string name : {"old", "new"}) {
    const std::string readOnly = ro + "/" + name, full = small + "/" + name;
    ExpectFailure(Compress({dir / "in", readOnly}),
                  "compress.exe: cannot create '" + readOnly + "': Read-only file system");
    ExpectFailure(Expand({dir / "in._", readOnly}), "expand: cannot create '" + readOnly + "': Read-only file system");
    // On the full file system the file can still be created, and the error comes with the writing.
    // The message therefore says "cannot write", not "cannot create" as in the read-only folder.
    ExpectFailure(Compress({dir / "in", full}), "compress.exe: cannot write '" + full + "': No space left on device");
    ExpectFailure(Expand({dir / "in._", full}), "expand: cannot write '" + full + "': No space left on device");
  }
  ExpectFailure(Compress({dir / "in", "/dev/full"}), "compress.exe: cannot write '/dev/full': No space left on device");
  ExpectFailure(Expand({dir / "in._", "/dev/full"}), "expand: cannot write '/dev/full': No space left on device");
  EXPECT_EQ(Listing(ro), (Names{"old"}));
  // "new" could be created here before the space ran out, so its absence shows that the tools
  // remove an unfinished output.
  EXPECT_EQ(Listing(small), (Names{"old"}));
  EXPECT_EQ(ReadWholeFile(ro + "/old"), "old");
  // The failed writes to "old" must not cost its former content, although the new data did not
  // fit.
  EXPECT_EQ(ReadWholeFile(small + "/old"), "old");

  // A write-only kernel attribute cannot be opened for reading, not even by root.
  for (const char* writeOnly : {"/sys/bus/pci/drivers_probe", "/sys/bus/platform/drivers_probe", "/sys/bus/cpu/uevent"}) {
    // Asks just whether the attribute exists; its permissions are what the tools are to run into.
    if (access(writeOnly, F_OK) != 0) continue;
    ExpectFailure(Compress({writeOnly, dir / "out"}),
                  "compress.exe: cannot open '" + std::string(writeOnly) + "': Permission denied");
    ExpectFailure(Expand({writeOnly, dir / "out"}), "expand: cannot open '" + std::string(writeOnly) + "': Permission denied");
    EXPECT_FALSE(PathExists(dir / "out"));
    return;
  }
  // Reached after all the checks above have run, so the skip concerns this last part alone.
  GTEST_SKIP() << "no write-only kernel attribute to stand for an unreadable source";
}

}  // namespace
}  // namespace kestrel::test
