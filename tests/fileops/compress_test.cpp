// Compress through the scripted user on real files, with the real launcher, interpreter and
// compress.exe copied from the build into the test's program folder: the checks and their boxes,
// the Compress To dialog, the script, the launch, the compressed files 7-Zip expands back, and the
// names the script cannot carry.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fileops/compress_messages.h"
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
    // Cleared for each run, so that a name refused before the dialog reads as false even when an
    // earlier run in the same world did show it.
    dialogShown = false;
    // The handler has to be in place before Dispatch, because the dialog is answered while that
    // call is still running. act is copied into it; the results go into this object's fields.
    env.user.WhileShown("frmSaveDirectory", [&, act](platform::Form& f) {
      auto& dialog = static_cast<frmSaveDirectory&>(f);
      dialogShown = true;
      dialogCaption = dialog.Caption();
      act(dialog);
    });
    // Tests write their files after the constructor has built the form, so the list is read again
    // before name can be selected in it.
    form->File1.Refresh();
    env.user.SelectFile(form->File1, name);
    // Code 0 is Compress. Boxes, caption and pointer changes can be checked as soon as this
    // returns, but the launched script may still be running then.
    Dispatch(*form, 0);
  }
  // The dialog's answer: into a subfolder of the shown folder (none: the shown folder itself).
  std::function<void(frmSaveDirectory&)> Into(const std::string& subfolder) {
    // subfolder is captured by value because the closure outlives the parameter; this is captured
    // as a pointer, so the world must outlive the closure.
    return [this, subfolder](frmSaveDirectory& d) {
      if (!subfolder.empty()) env.user.DoubleClickFolder(d.Dir1, SubFolderIndex(d.Dir1, subfolder));
      env.user.Click(d.cmdSave);
    };
  }
  // The script's last line deletes the script itself, so its absence means that the lines before
  // it are done. It is equally absent when it was never written, which is why callers also check
  // the compressed files.
  bool WaitForTheScriptToFinish() { return WaitUntil([&] { return !PathExists(Script()); }, 60s); }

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
  // Each arrange changes a complete program folder before Compress is chosen. With both parts gone
  // only the launcher's message is expected, so the launcher is checked first.
  const std::vector<Case> cases = {
      {"no launcher", [](CompressWorld& t) { unlink((t.env.programFolder + "/kestrel.pif").c_str()); },
       LauncherMissingMessage()},
      {"neither launcher nor compressor",
       [](CompressWorld& t) {
         unlink((t.env.programFolder + "/kestrel.pif").c_str());
         unlink((t.env.programFolder + "/compress.exe").c_str());
       },
       LauncherMissingMessage()},
      {"no compressor", [](CompressWorld& t) { unlink((t.env.programFolder + "/compress.exe").c_str()); },
       CompressorMissingMessage()},
      {"a folder named compress.exe is no compressor",
       [](CompressWorld& t) {
         unlink((t.env.programFolder + "/compress.exe").c_str());
         t.env.root.MakeFolder("program/compress.exe");
       },
       CompressorMissingMessage()},
      {"the compressor only along PATH",
       [&](CompressWorld& t) {
         // The compressor is moved out of the program folder into the second folder of PATH, so
         // finding it takes a search past an entry that does not exist.
         unlink((t.env.programFolder + "/compress.exe").c_str());
         std::filesystem::copy_file(std::string(PROGRAM_DIR) + "/compress.exe", pathFolder + "/compress.exe");
         setenv("PATH", ("/nonexistent-kestrel-test-path:" + pathFolder).c_str(), 1);
       },
       ""},
      {"names in another letter case",
       [](CompressWorld& t) {
         // On a file system that tells letter case apart, an exact lookup of the usual names would
         // miss both files.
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
    // Cancelling is enough here: a dialog that appears already proves that the checks passed, and
    // nothing has to be compressed.
    t.CompressFile("a.txt", [&](frmSaveDirectory& d) { t.env.user.Click(d.cmdCancel); });
    EXPECT_EQ(t.dialogShown, c.box.empty());
    if (c.box.empty()) {
      EXPECT_TRUE(t.env.user.boxes.empty());
    } else {
      ASSERT_EQ(t.env.user.boxes.size(), 1u);
      EXPECT_EQ(t.env.user.boxes[0].prompt, c.box);
      EXPECT_EQ(t.env.user.boxes[0].style, 16);
      EXPECT_EQ(t.env.user.boxes[0].title, "Kestrel");
    }
    // Holds for the refused and the cancelled cases alike, as the script is not written before the
    // dialog is confirmed.
    EXPECT_FALSE(PathExists(t.Script()));
    EXPECT_EQ(t.form->lblStatus.Caption(), "");
  }
  // Takes the text after the last CR LF, the 2 skipping that pair, so the download site must stand
  // in the message's final line.
  EXPECT_EQ(CompressorMissingMessage().substr(CompressorMissingMessage().rfind("\r\n") + 2),
            std::string("or can be obtained at ") + kCompressorDownloadSite);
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
  // The names holding touch pwned would create a file called pwned if a shell ran them. -r could
  // pass for an option, and *.txt would match the .txt files left by the earlier rounds if it were
  // expanded.
  const Names compressed = {"two words.txt", "$(touch pwned).txt", "`touch pwned`.txt", "a;touch pwned.txt",
                            "a&touch pwned&.txt", "a|touch pwned.txt", "%PATH%.txt", "-r", "back\\slash.txt",
                            "*.txt", "'single'.txt", "\xC3\xBC.txt"};
  const Names refused = {"double\"quote.txt", "carriage\rreturn.txt", "line\nfeed.txt"};
  for (const std::string& name : compressed) {
    SCOPED_TRACE(name);
    // The name is part of the content, so compressing a different file would show up when the
    // result is expanded.
    const std::string data = "data of " + name;
    // name refers to the element inside the vector, so the pointer difference is its index, 0 to
    // 11. Each name gets a folder of its own, and the listing below can demand a single file.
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
    // The refusal must come before the dialog. Should the dialog open after all, the handler
    // clicks Save and dialogShown makes the check fail.
    w.CompressFile(name, [&](frmSaveDirectory& d) { w.env.user.Click(d.cmdSave); });
    EXPECT_FALSE(w.dialogShown);
    ASSERT_EQ(w.env.user.boxes.size(), 1u);
    EXPECT_EQ(w.env.user.boxes[0].prompt, NameNotScriptableMessage(name));
    EXPECT_EQ(w.env.user.boxes[0].style, 48);
    EXPECT_FALSE(PathExists(w.Script()));
  }
  // The whole test root is searched, because a command that did run might have had any of its
  // folders as the current one.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(w.env.root.path()))
    EXPECT_NE(entry.path().filename(), "pwned") << "a name was run as a command";
  EXPECT_EQ(w.env.ErrorLog(), "");
  EXPECT_EQ(Listing(w.env.programFolder), (Names{"compress.exe", "kestrel-run", "kestrel.pif"}));
}

TEST(Compress, ADestinationFolderTheScriptCannotCarryIsRefused) {
  CompressWorld w;
  WriteBytes(w.env.workFolder + "/a.txt", "a");
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // f of folder would become part of the character.
  w.env.root.MakeFolder("work/bad\x01" "folder");
  w.CompressFile("a.txt", w.Into("bad\x01" "folder"));
  // Unlike a file name, the destination is known only after Save, so this refusal follows the
  // dialog.
  ASSERT_EQ(w.env.user.boxes.size(), 1u);
  EXPECT_EQ(w.env.user.boxes[0].prompt, FolderNotScriptableMessage(w.env.workFolder + "/bad\x01" "folder/"));
  EXPECT_FALSE(PathExists(w.Script()));
  EXPECT_EQ(w.form->lblStatus.Caption(), "");
}

TEST(Compress, ANameEndingInUnderscoreIsNeverCompressedOverItself) {
  CompressWorld w;
  WriteBytes(w.env.workFolder + "/NOTES_", "notes");
  w.env.root.MakeFolder("work/out");
  // Replacing the last character of NOTES_ by an underscore gives NOTES_ again, so in the shown
  // folder the output would be the source file itself. In another folder the equal name does no
  // harm, as the second half shows.
  w.CompressFile("NOTES_", w.Into(""));
  ASSERT_EQ(w.env.user.boxes.size(), 1u);
  EXPECT_EQ(w.env.user.boxes[0].prompt, WouldReplaceItselfMessage("NOTES_"));
  EXPECT_FALSE(PathExists(w.Script()));
  EXPECT_EQ(ReadWholeFile(w.env.workFolder + "/NOTES_"), "notes");

  w.env.user.boxes.clear();
  w.CompressFile("NOTES_", w.Into("out"));
  EXPECT_TRUE(w.env.user.boxes.empty());
  ASSERT_TRUE(w.WaitForTheScriptToFinish());
  EXPECT_EQ(SevenZip(w.env.workFolder + "/out/NOTES_"), "notes");
}

TEST(Compress, AScriptThatCannotBeWrittenIsNotLaunchedNorReportedAsCompleted) {
  CompressWorld w;
  WriteBytes(w.env.workFolder + "/a.txt", "a");
  w.env.root.MakeFolder("work/out");
  w.env.root.MakeFolder("program/_tempcom.bat");  // the script cannot be created
  for (int i = 0; i < 5; ++i) w.env.user.Answer(2);  // Cancel: the open, three lines, the close
  w.CompressFile("a.txt", w.Into("out"));
  // One file gives three script lines: compress, ren and del. With the open and the close that
  // makes five failing steps, and Cancel goes on to the next step instead of leaving the command.
  ASSERT_EQ(w.env.user.boxes.size(), 5u);
  for (const Box& b : w.env.user.boxes) EXPECT_EQ(b.style, 21);
  EXPECT_EQ(w.form->lblStatus.Caption(), "");
  // The pointer goes back to 0 although the script could not be written.
  EXPECT_EQ(w.env.user.pointerChanges, (std::vector<int>{11, 0}));
  // Nothing signals that a launch did not happen, so a started compressor is given a moment to
  // leave a file behind.
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(Listing(w.env.workFolder + "/out").empty()) << "the launcher was started";
}

TEST(Compress, TwoRunsBackToBackOnLargeFilesBothComplete) {
  CompressWorld w;
  // 30 << 20 is 31,457,280 bytes, large enough for the first script to be likely still at work
  // when the second run begins.
  const std::string first = RandomBytes(30 << 20, 5), second = TextBytes(30 << 20);
  WriteBytes(w.env.workFolder + "/first.bin", first);
  WriteBytes(w.env.workFolder + "/second.txt", second);
  w.env.root.MakeFolder("work/out1");
  w.env.root.MakeFolder("work/out2");
  w.CompressFile("first.bin", w.Into("out1"));
  // Starts without waiting for the first run, although both use the same script name.
  w.CompressFile("second.txt", w.Into("out2"));
  EXPECT_EQ(w.form->lblStatus.Caption(), "Compression Completed");
  // The missing script alone would not prove that both runs are done, so the wait also asks for
  // each output under its final name.
  ASSERT_TRUE(WaitUntil([&] { return !PathExists(w.Script()) && Listing(w.env.workFolder + "/out1") == Names{"first.bi_"} &&
                                     Listing(w.env.workFolder + "/out2") == Names{"second.tx_"}; },
                        90s));
  EXPECT_TRUE(SevenZip(w.env.workFolder + "/out1/first.bi_") == first);
  EXPECT_TRUE(SevenZip(w.env.workFolder + "/out2/second.tx_") == second);
}

}  // namespace
}  // namespace kestrel
