// Compress through the scripted user on real files, with the real launcher, interpreter and
// compress.exe copied from the build into the test's program folder: the checks and their boxes,
// the Compress To dialog, the script, the launch and its failure, the compressed files 7-Zip expands
// back, the names the script cannot carry, and several copies of the program compressing at once.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fileops/compress_report.h"
#include "fileops/compress_script.h"
#include "fileops/frmSaveDirectory.h"
#include "platform/linux/linux_short_paths.h"
#include "platform/run_time_error.h"
#include "tests/fileops/fileops_fixture.h"
#include "tests/lz/lz_test_support.h"
#include "tests/support/program_services.h"
#include "tests/support/scoped_env.h"
#include "tests/support/wait_until.h"

namespace kestrel {
namespace {

using namespace test;
using namespace std::chrono_literals;
using Names = std::vector<std::string>;

// The boxes' texts, as the program's users read them.
const std::string kLauncherBox =
    "The DOS PIF File Kestrel is missing\r\n"
    "\r\n"
    "This file is needed to process compression and expansion requests\r\n"
    "\r\n"
    "Please re-install Kestrel ensuring that the PIF file is placed in the same directory as the main program";
std::string CompressorBox(const std::string& programFolder) {
  return "The Microsoft\xC2\xAE Program COMPRESS.EXE is missing\r\n"
         "\r\n"
         "Please ensure that this program is placed in the same folder\r\n"
         "as Kestrel\r\n"
         "\r\n"
         "Alternatively, COMPRESS.EXE may be placed in a folder along\r\n"
         "your PATH\r\n"
         "\r\n"
         "COMPRESS.EXE is included with most Programmers Software\r\n"
         "or can be obtained at Kestrel's own package: reinstalling Kestrel puts it back in " +
         programFolder;
}

// The -so switch sends the expanded data to standard output, so r.out is the content itself and no
// file is written. A failing exit code is recorded without ending the test, so the caller's
// comparison still runs on whatever came out.
std::string SevenZip(const std::string& path) {
  RunResult r = RunProgram({"/usr/bin/7zz", "e", "-so", path}, "/dev/null", 60000);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

// A test's program folder with copies of the launcher, the interpreter and compress.exe, no
// compress.exe along PATH, and the main window.
struct CompressWorld {
  CompressWorld() {
    for (const char* name : {"kestrel.pif", "kestrel-run", "compress.exe"}) InstallComponent(name);
    form = std::make_unique<frmMain>();
  }
  // The copy goes under the name in as, or under its own name when as is empty. copy_file without
  // options fails on an existing target, so each target name can be installed just once per
  // program folder.
  void InstallComponent(const std::string& name, const std::string& as = {}) {
    const std::string to = env.programFolder + "/" + (as.empty() ? name : as);
    std::filesystem::copy_file(std::string(PROGRAM_DIR) + "/" + name, to);
    // kestrel.pif is left without the execute bit: it is a text of program= and argument= lines,
    // as the script test below writes one. The other two are programs and need it.
    chmod(to.c_str(), name == "kestrel.pif" ? 0644 : 0755);
  }
  std::string Script() const { return env.programFolder + "/_tempcom.bat"; }

  // Selects name in the shown folder and runs Compress; act handles the Compress To dialog.
  void CompressFile(const std::string& name, std::function<void(frmSaveDirectory&)> act) {
    dialogShown = false;
    env.user.WhileShown("frmSaveDirectory", [&, act](platform::Form& f) {
      auto& dialog = static_cast<frmSaveDirectory&>(f);
      dialogShown = true;
      dialogCaption = dialog.Caption();
      act(dialog);
    });
    form->File1.Refresh();
    env.user.SelectFile(form->File1, name);
    Dispatch(*form, 0);
  }
  // The dialog's answer: into a subfolder of the shown folder (none: the shown folder itself).
  std::function<void(frmSaveDirectory&)> Into(const std::string& subfolder) {
    return [this, subfolder](frmSaveDirectory& d) {
      if (!subfolder.empty()) env.user.DoubleClickFolder(d.Dir1, SubFolderIndex(d.Dir1, subfolder));
      env.user.Click(d.cmdSave);
    };
  }
  // Until the script has deleted itself. A failure of its run is in error.log at once: the wait
  // ends then too, so that a failing case fails within moments of its cause.
  bool WaitForTheScriptToFinish(std::chrono::milliseconds limit = 20s) {
    WaitUntil([&] { return !PathExists(Script()) || !env.ErrorLog().empty(); }, limit);
    EXPECT_EQ(env.ErrorLog(), "");
    return !PathExists(Script());
  }

  // The order of these members matters: PATH is replaced before the services are built, and form,
  // declared after env, is destroyed before it.
  ScopedEnv path{"PATH", "/nonexistent-kestrel-test-path"};
  ProgramServices env;
  std::unique_ptr<frmMain> form;
  bool dialogShown = false;
  std::string dialogCaption;
};

TEST(CompressScript, LinesOverATable) {
  struct Case {
    const char* what;
    // dosPath and D end in their separator, since a name is put straight behind them. dosNames and
    // longNames are paired by index: the first is used in the compress line, the second in the
    // quoted part of the ren line.
    std::string dosPath;
    Names dosNames, longNames;
    std::string D;
    std::string text;  // the lines joined by CR LF, each ended by it
  };
  // The compressed name has an underscore in place of the last character: QUARTE~1.DOC gives
  // QUARTE~1.DO_ and README gives READM_. It is a character and not a byte that goes: the two
  // bytes C3 A9 at the end of the fourth case become one underscore, caf_.
  const std::vector<Case> cases = {
      {"the 8.3 example", "C:\\MYDOCU~1\\", {"QUARTE~1.DOC"}, {"Quarterly Report.doc"}, "D:\\ARCHIVE\\",
       "compress C:\\MYDOCU~1\\QUARTE~1.DOC D:\\ARCHIVE\\QUARTE~1.DO_\r\n"
       "ren D:\\ARCHIVE\\QUARTE~1.DO_ \"Quarterly Report.do_\"\r\n"
       "del _tempcom.bat\r\n"},
      {"Linux paths with blanks, quotes and backslashes", "/home/a/My\\ \\\"Docs\\\"\\ \\\\\\ x/",
       {"Quarterly\\ Report.doc"}, {"Quarterly Report.doc"}, "/mnt/Out\\ \\\\/",
       "compress /home/a/My\\ \\\"Docs\\\"\\ \\\\\\ x/Quarterly\\ Report.doc /mnt/Out\\ \\\\/Quarterly\\ Report.do_\r\n"
       "ren /mnt/Out\\ \\\\/Quarterly\\ Report.do_ \"Quarterly Report.do_\"\r\n"
       "del _tempcom.bat\r\n"},
      {"no extension; case kept; compress lines first", "/w/", {"README", "Report.doc"}, {"Readme", "Report.doc"}, "/o/",
       "compress /w/README /o/READM_\r\ncompress /w/Report.doc /o/Report.do_\r\n"
       "ren /o/READM_ \"Readm_\"\r\nren /o/Report.do_ \"Report.do_\"\r\ndel _tempcom.bat\r\n"},
      {"a last character of two bytes", "/w/", {"caf\xC3\xA9"}, {"caf\xC3\xA9"}, "/o/",
       "compress /w/caf\xC3\xA9 /o/caf_\r\nren /o/caf_ \"caf_\"\r\ndel _tempcom.bat\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    // Joining the lines into one text makes their number and order part of the comparison: the
    // compress lines, then the ren lines, then the del line.
    for (const std::string& line : CompressScriptLines(c.dosPath, c.dosNames, c.longNames, c.D)) text += line + "\r\n";
    EXPECT_EQ(text, c.text);
  }
  // An empty name has no last character to replace, so it raises an error instead of giving a
  // name.
  EXPECT_THROW(CompressedName(""), platform::RunTimeError);
  // The long name stands between double quotes in the ren line. Shell signs, a percent sign, a
  // backslash and bytes above 0x7F are all accepted there.
  for (const char* fits : {"a b", "$(x)", "`x`", "a;b&c|d", "%PATH%", "-r", "a\\b", "'", "\xC3\xBC"})
    EXPECT_TRUE(FitsRenameLine(fits)) << fits;
  // A double quote would end the quoted name early, and a CR or LF would break the line in two;
  // tab and 0x7F are refused along with them.
  for (const char* refused : {"a\"b", "a\rb", "a\nb", "a\tb", "a\x7F"}) EXPECT_FALSE(FitsRenameLine(refused)) << refused;
}

TEST(Compress, TheFileIsCompressedIntoTheChosenFolderUnderItsLongName) {
  CompressWorld w;
  const std::string data = TextBytes(300000) + RandomBytes(5000, 9);
  WriteBytes(w.env.workFolder + "/Quarterly Report.doc", data);
  w.env.root.MakeFolder("work/out");
  w.CompressFile("Quarterly Report.doc", w.Into("out"));
  EXPECT_EQ(w.dialogCaption, "Compress To");
  // This caption is already set while the script may still be at work: it reports the launch, not
  // the end of the compression.
  EXPECT_EQ(w.form->lblStatus.Caption(), "Compression Completed");
  EXPECT_EQ(w.env.user.pointerChanges, (std::vector<int>{11, 0}));
  EXPECT_TRUE(w.env.user.boxes.empty());
  // Fatal on a timeout, because the checks below need the finished file.
  ASSERT_TRUE(w.WaitForTheScriptToFinish());
  EXPECT_EQ(Listing(w.env.workFolder + "/out"), Names{"Quarterly Report.do_"});
  // Compared inside EXPECT_TRUE so that a mismatch does not print some 300,000 bytes twice.
  EXPECT_TRUE(SevenZip(w.env.workFolder + "/out/Quarterly Report.do_") == data);
  EXPECT_EQ(w.env.ErrorLog(), "");
}

TEST(Compress, TheScriptIsWrittenWithCrLfAndLaunchedInTheProgramsFolder) {
  CompressWorld w;
  // A launcher that copies the script aside, so that the test sees what was launched, and where.
  WriteBytes(w.env.programFolder + "/kestrel.pif", "program=/bin/cp\nargument=_tempcom.bat\nargument=seen.bat\n");
  // Blanks, double quotes and a lone backslash occur in the source path, and the destination lies
  // below it, so both paths in the compress line need escaping.
  const std::string source = w.env.root.MakeFolder("work/My \"Docs\" \\ x");
  WriteBytes(source + "/Quarterly Report.doc", "q");
  const std::string out = w.env.root.MakeFolder("work/My \"Docs\" \\ x/Out \\ 2");
  w.form->Dir1.SetPath(source);
  w.CompressFile("Quarterly Report.doc", w.Into("Out \\ 2"));
  // Both arguments of the replaced launcher are relative, so seen.bat appears here only if the
  // launch had the program folder as its current folder. The script is copied and not run, so it
  // never deletes itself and waiting for its absence would time out.
  ASSERT_TRUE(WaitUntil([&] { return PathExists(w.env.programFolder + "/seen.bat"); }, 10s));
  // Two kinds of quoting meet in the expected text: paths are in their escaped short form, while
  // the new name in the ren line is the plain long name in double quotes.
  const std::string s = platform::EscapedShortForm(source), o = platform::EscapedShortForm(out);
  EXPECT_EQ(ReadWholeFile(w.env.programFolder + "/seen.bat"),
            "compress " + s + "/Quarterly\\ Report.doc " + o + "/Quarterly\\ Report.do_\r\n" +  //
                "ren " + o + "/Quarterly\\ Report.do_ \"Quarterly Report.do_\"\r\n" +          //
                "del _tempcom.bat\r\n");
  EXPECT_EQ(w.form->lblStatus.Caption(), "Compression Completed");
}

TEST(Compress, TheLauncherAndCompressorChecks) {
  struct Case {
    const char* what;
    std::function<void(CompressWorld&)> arrange;
    std::string box;  // the only box, or empty when the checks pass (and the dialog shows)
  };
  TempDir pathDir;
  const std::string pathFolder = pathDir.MakeFolder("path b");
  const std::vector<Case> cases = {
      {"no launcher", [](CompressWorld& t) { unlink((t.env.programFolder + "/kestrel.pif").c_str()); }, kLauncherBox},
      {"neither launcher nor compressor",
       [](CompressWorld& t) {
         unlink((t.env.programFolder + "/kestrel.pif").c_str());
         unlink((t.env.programFolder + "/compress.exe").c_str());
       },
       kLauncherBox},
      {"no compressor", [](CompressWorld& t) { unlink((t.env.programFolder + "/compress.exe").c_str()); },
       "compressor"},
      {"a folder named compress.exe is no compressor",
       [](CompressWorld& t) {
         unlink((t.env.programFolder + "/compress.exe").c_str());
         t.env.root.MakeFolder("program/compress.exe");
       },
       "compressor"},
      {"the compressor only along PATH",
       [&](CompressWorld& t) {
         unlink((t.env.programFolder + "/compress.exe").c_str());
         std::filesystem::copy_file(std::string(PROGRAM_DIR) + "/compress.exe", pathFolder + "/compress.exe");
         setenv("PATH", ("/nonexistent-kestrel-test-path:" + pathFolder).c_str(), 1);
       },
       ""},
      {"names in another letter case",
       [](CompressWorld& t) {
         std::rename((t.env.programFolder + "/kestrel.pif").c_str(), (t.env.programFolder + "/KESTREL.PIF").c_str());
         std::rename((t.env.programFolder + "/compress.exe").c_str(), (t.env.programFolder + "/Compress.EXE").c_str());
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CompressWorld t;  // a fresh program folder for each case
    WriteBytes(t.env.workFolder + "/a.txt", "a");
    c.arrange(t);
    t.CompressFile("a.txt", [&](frmSaveDirectory& d) { t.env.user.Click(d.cmdCancel); });
    EXPECT_EQ(t.dialogShown, c.box.empty());
    if (c.box.empty()) {
      EXPECT_TRUE(t.env.user.boxes.empty());
    } else {
      ASSERT_EQ(t.env.user.boxes.size(), 1u);
      EXPECT_EQ(t.env.user.boxes[0].prompt, c.box == "compressor" ? CompressorBox(t.env.programFolder) : c.box);
      EXPECT_EQ(t.env.user.boxes[0].style, 16);
      EXPECT_EQ(t.env.user.boxes[0].title, "Kestrel");
    }
    EXPECT_FALSE(PathExists(t.Script()));
    EXPECT_EQ(t.form->lblStatus.Caption(), "");
  }
}

TEST(Compress, ACancelledDialogLeavesAnOlderScriptUntouched) {
  CompressWorld w;
  WriteBytes(w.Script(), "older script\r\n");
  WriteBytes(w.env.workFolder + "/a.txt", "a");
  // Preset to the text of an earlier success, so the empty caption at the end shows that a new run
  // clears it.
  w.form->lblStatus.SetCaption("Compression Completed");
  w.CompressFile("a.txt", [&](frmSaveDirectory& d) { w.env.user.Click(d.cmdCancel); });
  EXPECT_TRUE(w.dialogShown);
  EXPECT_EQ(ReadWholeFile(w.Script()), "older script\r\n");
  EXPECT_EQ(w.form->lblStatus.Caption(), "");
  EXPECT_TRUE(w.env.user.pointerChanges.empty());
}

TEST(Compress, HostileNamesAreCompressedAsTheyStandOrRefusedAndNothingElseRuns) {
  CompressWorld w;
  const Names compressed = {"two words.txt", "$(touch pwned).txt", "`touch pwned`.txt", "a;touch pwned.txt",
                            "a&touch pwned&.txt", "a|touch pwned.txt", "%PATH%.txt", "-r", "back\\slash.txt",
                            "*.txt", "'single'.txt", "\xC3\xBC.txt"};
  const Names refused = {"double\"quote.txt", "carriage\rreturn.txt", "line\nfeed.txt"};
  for (const std::string& name : compressed) {
    SCOPED_TRACE(name);
    const std::string data = "data of " + name;
    const std::string out = w.env.root.MakeFolder("out/" + std::to_string(&name - compressed.data()));
    WriteBytes(w.env.workFolder + "/" + name, data);
    w.env.user.boxes.clear();
    w.CompressFile(name, [&](frmSaveDirectory& d) {
      d.Dir1.SetPath(out);
      w.env.user.Click(d.cmdSave);
    });
    EXPECT_TRUE(w.env.user.boxes.empty());
    ASSERT_TRUE(w.WaitForTheScriptToFinish());
    const std::string packed = CompressedName(name);
    EXPECT_EQ(Listing(out), Names{packed});
    EXPECT_EQ(SevenZip(out + "/" + packed), data);
  }
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    WriteBytes(w.env.workFolder + "/" + name, "x");
    w.env.user.boxes.clear();
    w.CompressFile(name, [&](frmSaveDirectory& d) { w.env.user.Click(d.cmdSave); });
    EXPECT_FALSE(w.dialogShown);
    ASSERT_EQ(w.env.user.boxes.size(), 1u);
    std::string shown = name;
    for (char& c : shown)
      if (c == '\r' || c == '\n') c = '?';
    EXPECT_EQ(w.env.user.boxes[0].prompt,
              "The file \"" + shown +
                  "\" cannot be compressed: its name holds a double quote or a control character, or its folder's "
                  "path a control character, which the compression script cannot carry.\r\n\r\nRename it, then "
                  "compress it again.");
    EXPECT_EQ(w.env.user.boxes[0].style, 48);
    EXPECT_FALSE(PathExists(w.Script()));
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(w.env.root.path()))
    EXPECT_NE(entry.path().filename(), "pwned") << "a name was run as a command";
  EXPECT_EQ(w.env.ErrorLog(), "");
  EXPECT_EQ(Listing(w.env.programFolder), (Names{"compress.exe", "kestrel-run", "kestrel.pif"}));
}

TEST(Compress, ADestinationFolderTheScriptCannotCarryIsRefused) {
  CompressWorld w;
  WriteBytes(w.env.workFolder + "/a.txt", "a");
  w.env.root.MakeFolder("work/bad\x01" "folder");
  w.CompressFile("a.txt", w.Into("bad\x01" "folder"));
  ASSERT_EQ(w.env.user.boxes.size(), 1u);
  EXPECT_EQ(w.env.user.boxes[0].prompt, "Nothing can be compressed into \"" + w.env.workFolder +
                                            "/bad?folder/\": its path holds a control character, which the "
                                            "compression script cannot carry.\r\n\r\nChoose another folder.");
  EXPECT_EQ(w.env.user.boxes[0].style, 48);
  EXPECT_FALSE(PathExists(w.Script()));
  EXPECT_EQ(w.form->lblStatus.Caption(), "");
}

TEST(Compress, ANameEndingInUnderscoreIsNeverCompressedOverItself) {
  CompressWorld w;
  WriteBytes(w.env.workFolder + "/NOTES_", "notes");
  w.env.root.MakeFolder("work/out");
  w.CompressFile("NOTES_", w.Into(""));
  ASSERT_EQ(w.env.user.boxes.size(), 1u);
  EXPECT_EQ(w.env.user.boxes[0].prompt,
            "The file \"NOTES_\" already ends in \"_\": compressed into its own folder, it would replace itself.\r\n"
            "\r\n"
            "Choose another folder.");
  EXPECT_FALSE(PathExists(w.Script()));
  EXPECT_EQ(ReadWholeFile(w.env.workFolder + "/NOTES_"), "notes");

  w.env.user.boxes.clear();
  w.CompressFile("NOTES_", w.Into("out"));
  EXPECT_TRUE(w.env.user.boxes.empty());
  ASSERT_TRUE(w.WaitForTheScriptToFinish());
  EXPECT_EQ(SevenZip(w.env.workFolder + "/out/NOTES_"), "notes");
}

TEST(Compress, AScriptThatCannotBeCreatedIsNotLaunchedNorReportedAsCompleted) {
  CompressWorld w;
  WriteBytes(w.env.workFolder + "/a.txt", "a");
  w.env.root.MakeFolder("work/out");
  w.env.root.MakeFolder("program/_tempcom.bat");  // the script cannot be created
  for (int i = 0; i < 5; ++i) w.env.user.Answer(2);  // Cancel: the open, three lines, the close
  w.CompressFile("a.txt", w.Into("out"));
  ASSERT_EQ(w.env.user.boxes.size(), 5u);
  for (const Box& b : w.env.user.boxes) EXPECT_EQ(b.style, 21);
  EXPECT_EQ(w.form->lblStatus.Caption(), "");
  EXPECT_EQ(w.env.user.pointerChanges, (std::vector<int>{11, 0}));
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(Listing(w.env.workFolder + "/out").empty()) << "the launcher was started";
  EXPECT_TRUE(std::filesystem::is_directory(w.Script())) << "what was there is left alone";
}

// A script whose first lines are written but one is not (the file may grow no further: the
// kernel's file size limit, a real EFBIG) would compress without its last line: it is neither
// started nor left behind.
TEST(Compress, AScriptMissingALineIsNeitherLaunchedNorLeftBehind) {
  CompressWorld w;
  WriteBytes(w.env.workFolder + "/a.txt", "a");
  const std::string out = w.env.root.MakeFolder("work/out");
  const std::string whole = "compress " + w.env.workFolder + "/a.txt " + out + "/a.tx_\r\n" + "ren " + out +
                            "/a.tx_ \"a.tx_\"\r\n";  // the del line is the one that cannot be written
  w.env.user.Answer(2);                              // Cancel
  const struct sigaction ignore {};
  struct sigaction previous {};
  struct sigaction ignoring = ignore;
  ignoring.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignoring, &previous);  // a write past the limit then fails instead of ending us
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limited = old;
  limited.rlim_cur = whole.size();
  w.env.user.WhileShown("frmSaveDirectory", [&](platform::Form& f) {
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    w.env.user.Click(static_cast<frmSaveDirectory&>(f).cmdSave);
  });
  w.form->File1.Refresh();
  w.env.user.SelectFile(w.form->File1, "a.txt");
  Dispatch(*w.form, 0);
  setrlimit(RLIMIT_FSIZE, &old);
  sigaction(SIGXFSZ, &previous, nullptr);
  ASSERT_EQ(w.env.user.boxes.size(), 1u);
  EXPECT_EQ(w.env.user.boxes[0].prompt.rfind("Error Number: 61\r\n", 0), 0u) << w.env.user.boxes[0].prompt;
  EXPECT_EQ(w.form->lblStatus.Caption(), "");
  EXPECT_FALSE(PathExists(w.Script())) << "the unfinished script was left behind";
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(Listing(out).empty()) << "the unfinished script was started";
}

// kestrel.pif is there but names a program that cannot be started: nothing says completed, the
// launcher box says what to do, and the script does not stay behind.
TEST(Compress, ALauncherWhoseProgramCannotStartIsAFailure) {
  for (const std::string& pif : {std::string("program=no-such-interpreter\nargument=_tempcom.bat\n"),
                                 std::string("program=kestrel.pif\n"), std::string("not a launcher\n")}) {
    SCOPED_TRACE(pif);
    CompressWorld w;
    WriteBytes(w.env.programFolder + "/kestrel.pif", pif);
    WriteBytes(w.env.workFolder + "/a.txt", "a");
    w.env.root.MakeFolder("work/out");
    w.CompressFile("a.txt", w.Into("out"));
    ASSERT_EQ(w.env.user.boxes.size(), 1u);
    EXPECT_EQ(w.env.user.boxes[0].prompt, kLauncherBox);
    EXPECT_EQ(w.env.user.boxes[0].style, 16);
    EXPECT_EQ(w.env.user.boxes[0].title, "Kestrel");
    EXPECT_EQ(w.form->lblStatus.Caption(), "");
    EXPECT_EQ(w.env.user.pointerChanges, (std::vector<int>{11, 0}));
    EXPECT_EQ(Listing(w.env.programFolder), (Names{"compress.exe", "kestrel-run", "kestrel.pif"}));
  }
}

// What can be known before the launch is refused before it, with a box that names the file and the
// reason, and no script: a source of 4 GiB or more, a source that cannot be read, a destination
// folder in which nothing can be made.
TEST(Compress, WhatWouldFailInTheBackgroundIsRefusedBeforeTheLaunch) {
  CompressWorld w;
  const std::string big = w.env.workFolder + "/big.iso";
  WriteBytes(big, "");
  ASSERT_EQ(truncate(big.c_str(), off_t{1} << 32), 0);  // sparse: 4 GiB of nothing
  w.CompressFile("big.iso", w.Into(""));
  EXPECT_FALSE(w.dialogShown);
  ASSERT_EQ(w.env.user.boxes.size(), 1u);
  EXPECT_EQ(w.env.user.boxes[0].prompt,
            "The file \"big.iso\" cannot be compressed: it is 4 GiB or larger, and a compressed file can only "
            "record a length below 4 GiB.");
  EXPECT_EQ(w.env.user.boxes[0].style, 48);
  EXPECT_EQ(w.env.user.boxes[0].title, "Kestrel");
  // One byte less fits: the dialog opens (and is cancelled).
  ASSERT_EQ(truncate(big.c_str(), (off_t{1} << 32) - 1), 0);
  w.env.user.boxes.clear();
  w.CompressFile("big.iso", [&](frmSaveDirectory& d) { w.env.user.Click(d.cmdCancel); });
  EXPECT_TRUE(w.dialogShown);
  EXPECT_TRUE(w.env.user.boxes.empty());
  unlink(big.c_str());

  // A destination folder that cannot be written: read-only for root, without write access otherwise.
  WriteBytes(w.env.workFolder + "/a.txt", "a");
  const std::string locked = w.env.root.MakeFolder("work/locked");
  std::optional<ScopedMount> mount;
  std::string reason = "Permission denied";
  if (geteuid() == 0) {
    if (std::string why = EnterPrivateMounts(); !why.empty()) GTEST_SKIP() << why;
    mount.emplace(ScopedMount::ReadOnly(locked));
    if (!mount->error().empty()) GTEST_SKIP() << mount->error();
  } else {
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  }
  w.env.user.boxes.clear();
  w.CompressFile("a.txt", w.Into("locked"));
  ASSERT_EQ(w.env.user.boxes.size(), 1u);
  EXPECT_EQ(w.env.user.boxes[0].prompt, "Nothing can be compressed into \"" + locked +
                                            "/\": no file can be made in that folder (" + reason +
                                            ").\r\n\r\nChoose another folder.");
  EXPECT_EQ(w.env.user.boxes[0].style, 48);
  EXPECT_FALSE(PathExists(w.Script()));
  EXPECT_EQ(w.form->lblStatus.Caption(), "");
  EXPECT_TRUE(w.env.user.pointerChanges.empty());
  chmod(locked.c_str(), 0755);
  mount.reset();

  // A destination folder on a file system without room left (a full tmpfs, where root may mount).
  if (geteuid() == 0) {
    const std::string full = w.env.root.MakeFolder("work/full");
    ScopedMount small = ScopedMount::SmallFileSystem(full, 64 * 1024);
    ASSERT_EQ(small.error(), "");
    WriteBytes(full + "/filler", std::string(64 * 1024, 'x'));  // as much as it takes
    w.env.user.boxes.clear();
    w.CompressFile("a.txt", w.Into("full"));
    ASSERT_EQ(w.env.user.boxes.size(), 1u);
    EXPECT_EQ(w.env.user.boxes[0].prompt, "Nothing can be compressed into \"" + full +
                                              "/\": no file can be made in that folder (Disk full).\r\n\r\nChoose "
                                              "another folder.");
    EXPECT_FALSE(PathExists(w.Script()));
  }

  // A source that cannot be read: one gone since the list was read, and (root reads every file)
  // one without read access.
  WriteBytes(w.env.workFolder + "/gone.txt", "g");
  w.form->File1.Refresh();
  w.env.user.SelectFile(w.form->File1, "gone.txt");
  unlink((w.env.workFolder + "/gone.txt").c_str());
  w.env.user.boxes.clear();
  Dispatch(*w.form, 0);
  ASSERT_EQ(w.env.user.boxes.size(), 1u);
  EXPECT_EQ(w.env.user.boxes[0].prompt,
            "The file \"gone.txt\" cannot be compressed: it cannot be read (Path not found).");
  EXPECT_EQ(w.env.user.boxes[0].style, 48);
  EXPECT_FALSE(PathExists(w.Script()));
  if (geteuid() == 0) GTEST_SKIP() << "root can read every file: the unreadable source needs an ordinary user";
  WriteBytes(w.env.workFolder + "/secret.txt", "s");
  ASSERT_EQ(chmod((w.env.workFolder + "/secret.txt").c_str(), 0), 0);
  w.env.user.boxes.clear();
  w.CompressFile("secret.txt", w.Into(""));
  EXPECT_FALSE(w.dialogShown);
  ASSERT_EQ(w.env.user.boxes.size(), 1u);
  EXPECT_EQ(w.env.user.boxes[0].prompt,
            "The file \"secret.txt\" cannot be compressed: it cannot be read (Permission denied).");
  EXPECT_EQ(w.env.user.boxes[0].style, 48);
  EXPECT_FALSE(PathExists(w.Script()));
}

// Compress ends by refreshing the file list: a file that appeared in the shown folder meanwhile is
// listed afterwards.
TEST(Compress, TheFileListIsRefreshedAfterACompress) {
  CompressWorld w;
  WriteBytes(w.env.workFolder + "/a.txt", "a");
  w.env.root.MakeFolder("work/out");
  w.CompressFile("a.txt", [&](frmSaveDirectory& d) {
    WriteBytes(w.env.workFolder + "/appeared.txt", "x");
    w.Into("out")(d);
  });
  EXPECT_EQ(w.form->lblStatus.Caption(), "Compression Completed");
  EXPECT_EQ(FileNames(w.form->File1), (Names{"a.txt", "appeared.txt"}));
  EXPECT_TRUE(w.WaitForTheScriptToFinish());
}

TEST(Compress, TwoRunsBackToBackOnLargeFilesBothComplete) {
  CompressWorld w;
  const std::string first = RandomBytes(30 << 20, 5), second = TextBytes(30 << 20);
  WriteBytes(w.env.workFolder + "/first.bin", first);
  WriteBytes(w.env.workFolder + "/second.txt", second);
  w.env.root.MakeFolder("work/out1");
  w.env.root.MakeFolder("work/out2");
  w.CompressFile("first.bin", w.Into("out1"));
  w.CompressFile("second.txt", w.Into("out2"));
  EXPECT_EQ(w.form->lblStatus.Caption(), "Compression Completed");
  ASSERT_TRUE(WaitUntil(
      [&] {
        return !PathExists(w.Script()) && Listing(w.env.workFolder + "/out1") == Names{"first.bi_"} &&
               Listing(w.env.workFolder + "/out2") == Names{"second.tx_"};
      },
      30s));
  EXPECT_TRUE(SevenZip(w.env.workFolder + "/out1/first.bi_") == first);
  EXPECT_TRUE(SevenZip(w.env.workFolder + "/out2/second.tx_") == second);
}

// In a locale whose encoding is not UTF-8, a name valid there (and one in UTF-8 on the same disk)
// is compressed and renamed as its bytes stand.
TEST(Compress, NamesOfANonUtf8LocaleAreCompressed) {
  const char* latin1 = "en_US.ISO-8859-1";
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, latin1)) GTEST_SKIP() << "no " << latin1 << " locale on this system";
  {
    ScopedEnv locale{"LC_ALL", latin1};  // for the interpreter and the compressor too
    CompressWorld w;
    const std::string out = w.env.root.MakeFolder("work/out");
    for (const std::string& name : {std::string("Caf\xE9 cr\xE8me.txt"), std::string("caf\xC3\xA9.txt")}) {
      SCOPED_TRACE(name);
      WriteBytes(w.env.workFolder + "/" + name, "data of " + name);
      w.env.user.boxes.clear();
      w.CompressFile(name, w.Into("out"));
      EXPECT_TRUE(w.env.user.boxes.empty()) << w.env.user.boxes.front().prompt;
      EXPECT_EQ(w.form->lblStatus.Caption(), "Compression Completed");
      ASSERT_TRUE(w.WaitForTheScriptToFinish());
      const std::string packed = name.substr(0, name.size() - 1) + "_";
      EXPECT_EQ(SevenZip(out + "/" + packed), "data of " + name);
    }
  }
  std::setlocale(LC_ALL, before.c_str());
}

// What a failed background run reports comes up in a box while the program runs.
TEST(Compress, ABackgroundFailureIsShownInABox) {
  ProgramServices env;
  ShowCompressReport("The file 'a.txt' was not compressed to 'out/a.tx_': no space");
  ASSERT_EQ(env.user.boxes.size(), 1u);
  EXPECT_EQ(env.user.boxes[0].prompt,
            "Compression failed after it was started.\r\n\r\nThe file 'a.txt' was not compressed to 'out/a.tx_': "
            "no space");
  EXPECT_EQ(env.user.boxes[0].style, 48);
  EXPECT_EQ(env.user.boxes[0].title, "Kestrel");
}

// Several copies of the program (each its own process, its own folders and window) share one
// program folder, as two copies with different runtime folders or two users of one build do, and
// compress many files close together into one folder: every file arrives, whole.
TEST(Compress, SeveralCopiesCompressingAtOnceLoseNothing) {
  constexpr int kCopies = 4, kEach = 25;
  TempDir shared;
  const std::string program = shared.MakeFolder("program"), out = shared.MakeFolder("out");
  for (const char* name : {"kestrel.pif", "kestrel-run", "compress.exe"}) {
    std::filesystem::copy_file(std::string(PROGRAM_DIR) + "/" + name, program + "/" + name);
    chmod((program + "/" + name).c_str(), std::string(name) == "kestrel.pif" ? 0644 : 0755);
  }
  auto data = [](int copy, int j) {
    return "copy " + std::to_string(copy) + " file " + std::to_string(j) + "\n" + TextBytes(2000 + j);
  };
  std::vector<pid_t> copies;
  for (int copy = 0; copy < kCopies; ++copy) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid > 0) {
      copies.push_back(pid);
      continue;
    }
    // One copy of the program: its own world, the shared program folder, kEach Compresses in a row.
    int failures = 0;
    {
      CompressWorld w;
      platform::LinuxFiles sharedFiles(program);
      platform::Svc().files = &sharedFiles;
      for (int j = 0; j < kEach; ++j) {
        const std::string name = "c" + std::to_string(copy) + "-" + std::to_string(j) + ".txt";
        WriteBytes(w.env.workFolder + "/" + name, data(copy, j));
        w.CompressFile(name, [&](frmSaveDirectory& d) {
          d.Dir1.SetPath(out);
          w.env.user.Click(d.cmdSave);
        });
        if (w.form->lblStatus.Caption() != "Compression Completed" || !w.env.user.boxes.empty()) ++failures;
      }
      // The sources stay until the scripts have read them (or one has failed: error.log says).
      WaitUntil(
          [&] {
            if (PathExists(program + "/error.log")) return true;
            for (int j = 0; j < kEach; ++j)
              if (!PathExists(out + "/c" + std::to_string(copy) + "-" + std::to_string(j) + ".tx_")) return false;
            return true;
          },
          30s);
      platform::Svc().files = &w.env.files;
    }
    _exit(failures == 0 ? 0 : 1);
  }
  for (const pid_t pid : copies) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy's Compress did not complete";
  }
  const size_t all = static_cast<size_t>(kCopies) * kEach;
  WaitUntil(
      [&] {
        return PathExists(program + "/error.log") ||
               (Listing(out).size() == all && !PathExists(program + "/_tempcom.bat"));
      },
      30s);
  EXPECT_EQ(Listing(out).size(), all);
  EXPECT_EQ(ReadWholeFile(program + "/error.log"), "");
  EXPECT_EQ(Listing(program), (Names{"compress.exe", "kestrel-run", "kestrel.pif"}));
  for (int copy = 0; copy < kCopies; ++copy) {
    for (int j = 0; j < kEach; ++j) {
      const std::string packed = out + "/c" + std::to_string(copy) + "-" + std::to_string(j) + ".tx_";
      EXPECT_EQ(ExpandFile(packed, shared / "back"), static_cast<int64_t>(data(copy, j).size())) << packed;
      EXPECT_TRUE(ReadWholeFile(shared / "back") == data(copy, j)) << packed;
    }
  }
}

}  // namespace
}  // namespace kestrel
