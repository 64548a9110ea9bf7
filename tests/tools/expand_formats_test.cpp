// The expand tool on every format it reads, as a user runs it: several sources into a folder with
// -r naming each output, failures on their own lines while the rest go on, and --list.
#include <gtest/gtest.h>

#include "tests/kwaj/kwaj_test_support.h"
#include "tests/lz/lz_test_support.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

using kwaj::testing::AsBytes;
using kwaj::testing::AsString;
using kwaj::testing::HeaderFields;
using kwaj::testing::MakeFile;
using kwaj::testing::MakeSzFile;
using Names = std::vector<std::string>;

// The program's path goes in front because RunProgram takes it as the first word. args is a copy,
// so the insert leaves the caller's list alone.
RunResult Expand(std::vector<std::string> args) {
  args.insert(args.begin(), EXPAND_EXE);
  return RunProgram(args);
}

// The stored name is kept as two fields without the dot: "DRIVER" and "386" are listed, and
// written under -r, as DRIVER.386.
HeaderFields Named(const std::string& name, const std::string& extension) {
  HeaderFields f;
  f.name = name;
  f.extension = extension;
  return f;
}

// With the default f the header stores no name but does declare the expanded length, as the --list
// row of NOTES.TX_ shows.
std::string Kwaj(uint16_t method, const std::string& data, const HeaderFields& f = {}) {
  return AsString(MakeFile(method, AsBytes(data), f));
}

// A disk as the user finds it: every format, stored names of every kind, and two damaged files.
struct Disk {
  // text and binary are set by their own initialisers before this body runs, so the files can be
  // built from them here.
  explicit Disk(TempDir& dir) : folder(dir.MakeFolder("disk")) {
    HeaderFields noLength;
    noLength.length = false;
    std::string lzssCut = Kwaj(2, text);
    // Only the tail goes, so the header still reads well and the failure comes from the data
    // running out. The subtraction is unsigned: a packed file under 40 bytes would wrap round to a
    // huge size.
    lzssCut.resize(lzssCut.size() - 40);
    std::string method9 = Kwaj(2, text);
    // The method follows the 8-byte KWAJ signature, low byte first. Changing that byte alone turns
    // method 2 into 9 and leaves the rest of the file as it was.
    method9[8] = 9;
    files = {
        {"SETUP.EX_", Kwaj(3, text, Named("SETUP", "EXE"))},      // the stored name
        {"DRIVER.38_", Kwaj(4, binary, Named("DRIVER", "386"))},  // the stored name, not the table's
        {"NOTES.TX_", Kwaj(2, text)},                             // nothing stored: the table
        {"EVIL.EX_", Kwaj(0, text, Named("..", ""))},             // an unusable name: the table
        {"HELP.HL_", AsString(MakeSzFile(AsBytes(text), static_cast<uint32_t>(text.size())))},
        {"OEMSETUP.IN_", Encoded(text, 'F')},       // SZDD's stored character
        {"CONFIG.SY_", Encoded(binary)},            // SZDD without one: the table's "$"
        {"STREAM.DA_", Kwaj(4, binary, noLength)},  // no declared length
        {"BROKEN.DL_", lzssCut},
        {"FUTURE.EX_", method9},
    };
    for (const auto& [name, content] : files) WriteBytes(folder + "/" + name, content);
  }
  std::string Path(const std::string& name) const { return folder + "/" + name; }
  const std::string text = TextBytes(50000);
  // 3000 + 20000 bytes make the 23000 that --list must show for DRIVER.38_ and CONFIG.SY_.
  const std::string binary = RandomBytes(3000, 7) + TextBytes(20000);
  std::string folder;
  // The order counts: the first test passes the sources in it, and the expected error lines follow
  // it. The contents are kept to compare with the disk afterwards.
  std::vector<std::pair<std::string, std::string>> files;
};

// Eleven sources go in: ten from the disk and one that does not exist. Three fail, eight outputs
// must appear, and the exit status is 1 although most succeeded.
TEST(ExpandFormats, SeveralSourcesIntoAFolderGoOnPastFailures) {
  TempDir dir;
  Disk disk(dir);
  const std::string out = dir.MakeFolder("setup");
  std::vector<std::string> args = {"-r"};
  for (const auto& f : disk.files) args.push_back(disk.Path(f.first));
  args.push_back(disk.Path("MISSING.EX_"));
  // The folder is given with a slash at its end here and without one in the next test, so both
  // spellings are covered.
  args.push_back(out + "/");
  RunResult r = Expand(args);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "expand: '" + disk.Path("BROKEN.DL_") + "' is damaged: its data is cut short\n" + "expand: '" +
                       disk.Path("FUTURE.EX_") +
                       "' is damaged: its compression method 9 is unknown (only 0 to 4 are)\n" +
                       "expand: cannot open '" + disk.Path("MISSING.EX_") + "': No such file or directory\n");
  // The whole listing is compared, so a partial output left by BROKEN.DL_ or FUTURE.EX_ would fail
  // here too.
  EXPECT_EQ(Listing(out), (Names{"CONFIG.SY$", "DRIVER.386", "EVIL.EXE", "HELP.HLP", "NOTES.TXT", "OEMSETUP.INF",
                                 "SETUP.EXE", "STREAM.DAT"}));
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both 50000-byte strings; the
  // file's name is enough.
  for (const char* name : {"SETUP.EXE", "EVIL.EXE", "HELP.HLP", "NOTES.TXT", "OEMSETUP.INF"})
    EXPECT_TRUE(ReadWholeFile(out + "/" + name) == disk.text) << name;
  for (const char* name : {"DRIVER.386", "CONFIG.SY$", "STREAM.DAT"})
    EXPECT_TRUE(ReadWholeFile(out + "/" + name) == disk.binary) << name;
  // Every source is still there, unchanged.
  for (const auto& [name, content] : disk.files) EXPECT_TRUE(ReadWholeFile(disk.Path(name)) == content) << name;
}

// Both headers store SETUP.EXE, so under -r both sources lead to one path. The first given keeps
// it; the second is refused by name and makes the exit status 1.
TEST(ExpandFormats, TwoSourcesStoringOneNameDoNotOverwriteEachOther) {
  TempDir dir;
  WriteBytes(dir / "A.EX_", Kwaj(2, "first", Named("SETUP", "EXE")));
  WriteBytes(dir / "B.EX_", Kwaj(2, "second", Named("SETUP", "EXE")));
  const std::string out = dir.MakeFolder("out");
  RunResult r = Expand({"-r", dir / "A.EX_", dir / "B.EX_", out});
  EXPECT_EQ(r.exitCode, 1);
  // The / that joins a path binds tighter than +, so dir / "B.EX_" is a whole path before the text
  // around it is added.
  EXPECT_EQ(r.err, "expand: not expanding '" + dir / "B.EX_" + "': its output '" + out +
                       "/SETUP.EXE' was already written from another source\n");
  EXPECT_EQ(Listing(out), Names{"SETUP.EXE"});
  EXPECT_EQ(ReadWholeFile(out + "/SETUP.EXE"), "first");

  // All well: exit 0, nothing said. A named DESTINATION keeps its name whatever the header stores.
  RunResult one = Expand({dir / "B.EX_", dir / "named"});
  EXPECT_EQ(one.exitCode, 0) << one.err;
  EXPECT_EQ(one.err, "");
  EXPECT_EQ(ReadWholeFile(dir / "named"), "second");
}

// The two mistakes end differently: a DESTINATION that is no folder is a usage error with status
// 2, while a folder without -r gives status 1.
TEST(ExpandFormats, SeveralSourcesNeedAFolderAndMinusR) {
  TempDir dir;
  WriteBytes(dir / "A.EX_", Kwaj(2, "a"));
  WriteBytes(dir / "file", "old");
  RunResult notFolder = Expand({"-r", dir / "A.EX_", dir / "A.EX_", dir / "file"});
  EXPECT_EQ(notFolder.exitCode, 2);
  // rfind from position 0 finds the text only at the very start, so this checks a prefix and
  // leaves the usage text after it open.
  EXPECT_EQ(notFolder.err.rfind("expand: with several SOURCEs, DESTINATION must be a folder (usage: ", 0), 0u)
      << notFolder.err;
  RunResult noR = Expand({dir / "A.EX_", dir / "A.EX_", dir.path()});
  EXPECT_EQ(noR.exitCode, 1);
  // Two sources were given, yet the message comes once: it concerns the destination, not each
  // source.
  EXPECT_EQ(noR.err, "expand: '" + dir.path() +
                         "' is a folder: give the output's file name, or use -r to name it after the source\n");
  EXPECT_EQ(Listing(dir.path()), (Names{"A.EX_", "file"}));
  EXPECT_EQ(ReadWholeFile(dir / "file"), "old");
}

TEST(ExpandFormats, ListShowsEachHeaderAndWritesNothing) {
  TempDir dir;
  Disk disk(dir);
  WriteBytes(disk.Path("PLAIN.TXT"), "just text\n");
  // Gives the packed size, which depends on the compressor and so is not written out below. A name
  // not in disk.files gives "?", which no expected row contains.
  auto size = [&](const std::string& name) {
    for (const auto& [n, content] : disk.files)
      if (n == name) return std::to_string(content.size());
    return std::string("?");
  };
  std::vector<std::string> args = {"--list"};
  for (const char* name : {"SETUP.EX_", "DRIVER.38_", "NOTES.TX_", "HELP.HL_", "OEMSETUP.IN_", "CONFIG.SY_",
                           "STREAM.DA_", "FUTURE.EX_", "PLAIN.TXT"})
    args.push_back(disk.Path(name));
  // Taken after PLAIN.TXT is added, so that file is in both listings.
  const Names before = Listing(disk.folder);
  RunResult r = Expand(args);
  // FUTURE.EX_ alone causes the 1: it gets a line on stderr and no row, while PLAIN.TXT, though
  // not compressed, is listed as no failure.
  EXPECT_EQ(r.exitCode, 1);
  // Right-aligns a number: a five-digit size in width 10 gets five spaces. s must not be longer
  // than width, or the unsigned difference wraps.
  auto pad = [](std::string s, size_t width) { return std::string(width - s.size(), ' ') + s; };
  const std::string d = disk.folder + "/";
  // "length" is the size of the file on disk and "expanded" the size after expansion, which is "-"
  // for STREAM.DA_ because its header declares none. For the plain file both are 10, the bytes of
  // "just text" and its new line.
  EXPECT_EQ(r.out,
            "format  method    stored            length    expanded  source\n"
            "KWAJ    3 LZH     SETUP.EXE     " +
                pad(size("SETUP.EX_"), 10) + "       50000  " + d + "SETUP.EX_\n" + "KWAJ    4 MSZIP   DRIVER.386    " +
                pad(size("DRIVER.38_"), 10) + "       23000  " + d + "DRIVER.38_\n" +
                "KWAJ    2 LZSS    -             " + pad(size("NOTES.TX_"), 10) + "       50000  " + d + "NOTES.TX_\n" +
                "SZ      LZSS      -             " + pad(size("HELP.HL_"), 10) + "       50000  " + d + "HELP.HL_\n" +
                "SZDD    A LZSS    'F'           " + pad(size("OEMSETUP.IN_"), 10) + "       50000  " + d +
                "OEMSETUP.IN_\n" + "SZDD    A LZSS    -             " + pad(size("CONFIG.SY_"), 10) + "       23000  " +
                d + "CONFIG.SY_\n" + "KWAJ    4 MSZIP   -             " + pad(size("STREAM.DA_"), 10) +
                "           -  " + d + "STREAM.DA_\n" + "plain   -         -                     10          10  " + d +
                "PLAIN.TXT\n");
  EXPECT_EQ(r.err, "expand: '" + d + "FUTURE.EX_' is damaged: its compression method 9 is unknown (only 0 to 4 are)\n");
  EXPECT_EQ(Listing(disk.folder), before);
}

}  // namespace
}  // namespace kestrel::test
