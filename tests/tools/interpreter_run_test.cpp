// The script interpreter kestrel-run as the launcher runs it: the real binary, copied into a
// temporary program folder, on scripts in a temporary working folder, with stand-in compressors
// that record how they were called and the real compress.exe.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/file_lock.h"
#include "platform/linux/linux_files.h"
#include "platform/linux/linux_short_paths.h"
#include "platform/linux/local_socket.h"
#include "platform/paths.h"
#include "platform/version.h"
#include "tests/lz/lz_test_support.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace kestrel::test {
namespace {

using Words = std::vector<std::string>;

// Environment variables set for the object's life (an empty value unsets), put back in reverse.
class ScopedEnvs {
 public:
  void Set(const std::string& name, const std::string& value) {
    envs_.push_back(std::make_unique<ScopedEnv>(name.c_str(), value.empty() ? nullptr : value.c_str()));
  }
  // A name can be set twice, as FAKE_COMPRESS_EXIT is: first unset by ScriptPlace, then set to "3"
  // by a test. Undoing the later one first ends at the value from before both. The vector's own
  // destructor promises no order for its elements, hence the explicit loop.
  ~ScopedEnvs() {
    while (!envs_.empty()) envs_.pop_back();
  }

 private:
  // Held by pointer, so that growing the vector moves pointers and leaves the ScopedEnv objects
  // where they are.
  std::vector<std::unique_ptr<ScopedEnv>> envs_;
};

void CopyProgram(const std::string& from, const std::string& to) {
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(chmod(to.c_str(), 0755), 0);
}

// A program folder with the interpreter, a working folder, two PATH folders (PATH holds only
// them), and the stand-ins' record.
struct ScriptPlace {
  // Must stay the first member: the folders and paths below are initialized from it, in order of
  // declaration.
  TempDir dir;
  std::string own = dir.MakeFolder("program");
  std::string work = dir.MakeFolder("work");
  std::string pathA = dir.MakeFolder("path a");
  std::string pathB = dir.MakeFolder("path b");
  std::string calls = dir / "calls";
  std::string script = work + "/_tempcom.bat";
  // Declared last and so destroyed first: the environment is put back before dir goes away.
  ScopedEnvs env;

  ScriptPlace() {
    CopyProgram(INTERPRETER, own + "/kestrel-run");
    env.Set("PATH", pathA + ":" + pathB);
    // Keeps the interpreter's fallback log inside the temporary folder, where a test reads it as
    // state/Kestrel/error.log.
    env.Set("XDG_STATE_HOME", dir / "state");
    env.Set("FAKE_COMPRESS_LOG", calls);
    for (const char* name : {"FAKE_COMPRESS_EXIT", "FAKE_COMPRESS_SCRIPT", "FAKE_COMPRESS_TEXT", "FAKE_COMPRESS_SEEN",
                             "FAKE_COMPRESS_REPLACE"})
      env.Set(name, "");
  }
  std::string Folder(const std::string& key) const {
    if (key == "work") return work;
    if (key == "own") return own;
    if (key == "pathA") return pathA;
    if (key == "pathB") return pathB;
    ADD_FAILURE() << "no folder " << key;
    return {};
  }
  void Fake(const std::string& folder, const std::string& name) { CopyProgram(FAKE_COMPRESS, folder + "/" + name); }
  void RealCompress(const std::string& folder) { CopyProgram(COMPRESS_EXE, folder + "/compress.exe"); }

  // Writes the script and runs the interpreter on it in the working folder.
  RunResult Run(const std::string& text, const Words& args = {"_tempcom.bat"}) {
    WriteBytes(script, text);
    return RunArgs(args);
  }
  // Leaves the script file alone, which lets a test run without one, or run the script that an
  // earlier run left behind.
  RunResult RunArgs(const Words& args) {
    Words argv{own + "/kestrel-run"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, "/dev/null", 30000, work);
  }

  // The stand-ins' calls, each its path and arguments (and what FAKE_COMPRESS_SEEN saw).
  std::vector<Words> Calls() const {
    std::vector<Words> out;
    const std::string text = ReadWholeFile(calls);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      Words record;
      size_t at = start;
      while (at < end) {
        size_t nul = text.find('\0', at);
        // In "p NUL a NUL b NUL present" the first three words end at their NUL. "present" has
        // none, so the search finds nothing or a NUL of the next record, and the word is cut at
        // the record's end. Without "present", the last NUL puts at on end and the loop stops with
        // no empty word added.
        if (nul == std::string::npos || nul > end) nul = end;
        record.push_back(text.substr(at, nul - at));
        at = nul + 1;
      }
      out.push_back(record);
      start = end + 1;
    }
    return out;
  }
  std::string ErrorLog() const { return ReadWholeFile(own + "/error.log"); }
  // The log's lines without the date in front (each line must begin with today's date).
  Words LogLines(const std::string& log) const {
    Words lines;
    const std::string date = platform::LinuxFiles().DateText() + " ";
    size_t start = 0;
    while (start < log.size()) {
      size_t end = log.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << "a log line without CR LF";
      // A last line without its ending has already failed the test; taking the rest of the text as
      // the line lets the loop finish.
      if (end == std::string::npos) end = log.size();
      std::string line = log.substr(start, end - start);
      EXPECT_EQ(line.rfind(date, 0), 0u) << line;
      // The min keeps substr from throwing on a line shorter than the date, which the check above
      // has already reported.
      lines.push_back(line.substr(std::min(date.size(), line.size())));
      start = end + 2;
    }
    return lines;
  }
};

// The interpreter runs compress.exe from where the program's check finds it (beside the program,
// then along PATH) and nothing else: no compress.com or compress.bat, nothing from the working
// folder, never the Unix compress.
TEST(Interpreter, CompressRunsOnlyTheCompressorTheProgramsCheckFinds) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> fakes;  // folder key, name ("name/" makes a folder)
    std::string winner;                                      // "key/name"; empty: none runs
  };
  const std::vector<Case> cases = {
      {"beside the interpreter before PATH", {{"own", "compress.exe"}, {"pathA", "compress.exe"}}, "own/compress.exe"},
      {"PATH in its order", {{"pathB", "compress.exe"}, {"pathA", "compress.exe"}}, "pathA/compress.exe"},
      {"the second PATH folder", {{"pathB", "compress.exe"}}, "pathB/compress.exe"},
      {"letter case does not matter", {{"pathA", "COMPRESS.EXE"}}, "pathA/COMPRESS.EXE"},
      {"lower case first of two spellings",
       {{"pathA", "Compress.exe"}, {"pathA", "compress.exe"}},
       "pathA/compress.exe"},
      {"a folder named compress.exe is passed over",
       {{"own", "compress.exe/"}, {"pathB", "compress.exe"}},
       "pathB/compress.exe"},
      {"a compress.com planted beside the program never runs",
       {{"own", "compress.com"}, {"pathB", "compress.exe"}},
       "pathB/compress.exe"},
      {"nor one in the working folder",
       {{"work", "compress.com"}, {"work", "compress.exe"}, {"pathB", "compress.exe"}},
       "pathB/compress.exe"},
      {"a batch file is no compressor", {{"own", "compress.bat"}, {"pathA", "compress.exe"}}, "pathA/compress.exe"},
      {"only the Unix compress and look-alikes",
       {{"pathA", "compress"}, {"work", "compress.exe"}, {"own", "compress.com"}, {"pathB", "compress.bat"}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptPlace s;
    s.Fake(s.pathA, "compress");  // the Unix compress, first on PATH
    for (const auto& [key, name] : c.fakes) {
      if (name.back() == '/')
        s.dir.MakeFolder(std::filesystem::path(s.Folder(key)).filename().string() + "/" + name);
      else
        s.Fake(s.Folder(key), name);
    }
    RunResult r = s.Run("compress in.txt out.tx_\r\n");
    std::vector<Words> calls = s.Calls();
    if (c.winner.empty()) {
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_TRUE(calls.empty()) << calls.front().front();
      EXPECT_EQ(s.LogLines(s.ErrorLog()),
                Words{"kestrel-run - '_tempcom.bat' line 1: compress: no compress.exe beside the interpreter or in a "
                      "folder of PATH"});
    } else {
      EXPECT_EQ(r.exitCode, 0) << r.err;
      const size_t slash = c.winner.find('/');
      const std::string program = s.Folder(c.winner.substr(0, slash)) + c.winner.substr(slash);
      EXPECT_EQ(calls, (std::vector<Words>{{program, "in.txt", "out.tx_"}}));
      EXPECT_EQ(s.ErrorLog(), "");
    }
  }
}

TEST(Interpreter, RenRenamesWithinTheFilesFolderAndNeverReplaces) {
  ScriptPlace s;
  s.dir.MakeFile("work/a.tx_", "A");
  s.dir.MakeFile("work/taken.tx_", "T");
  s.dir.MakeFile("work/sub/b.tx_", "B");
  s.dir.MakeFile("work/Same Name.tx_", "S");
  RunResult r = s.Run(
      "ren a.tx_ \"taken.tx_\"\r\n"        // 1: exists: fails, both stay
      "ren sub/b.tx_ \"New B.tx_\"\r\n"    // 2: within sub/
      "ren a.tx_ \"sub/a.tx_\"\r\n"        // 3: not a bare name
      "ren a.tx_ \"..\"\r\n"               // 4: not a bare name
      "ren missing.tx_ \"m.tx_\"\r\n"      // 5: nothing to rename
      "ren Same\\ Name.tx_ \"Same Name.tx_\"\r\n"  // 6: already so named
      "ren a.tx_ \"A Long Name.tx_\"\r\n");        // 7: done
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Listing(s.work), (Words{"A Long Name.tx_", "Same Name.tx_", "_tempcom.bat", "sub", "taken.tx_"}));
  EXPECT_EQ(Listing(s.work + "/sub"), (Words{"New B.tx_"}));
  EXPECT_EQ(ReadWholeFile(s.work + "/taken.tx_"), "T");
  EXPECT_EQ(ReadWholeFile(s.work + "/A Long Name.tx_"), "A");
  EXPECT_EQ(s.LogLines(s.ErrorLog()),
            (Words{"kestrel-run - '_tempcom.bat' line 1: ren: 'a.tx_' is not renamed to 'taken.tx_': a file of that "
                   "name already exists",
                   "kestrel-run - '_tempcom.bat' line 3: ren: the new name 'sub/a.tx_' is not a bare file name",
                   "kestrel-run - '_tempcom.bat' line 4: ren: the new name '..' is not a bare file name",
                   "kestrel-run - '_tempcom.bat' line 5: ren: cannot rename 'missing.tx_' to 'm.tx_': No such file or "
                   "directory"}));
}

TEST(Interpreter, FailuresAreLoggedAndTheNextLineRuns) {
  ScriptPlace s;
  s.RealCompress(s.own);
  s.dir.MakeFile("work/b.txt", "b");
  s.dir.MakeFile("work/c.txt", "c");
  RunResult r = s.Run(
      "compress missing.txt missing.tx_\r\n"  // 1: the compressor fails
      "bogus x\r\n"                           // 2
      "compress \"unclosed\r\n"               // 3
      "del nothing-here\r\n"                  // 4
      "ren b.txt \"c.txt\"\r\n"               // 5
      "compress b.txt b.tx_\r\n"              // 6: runs
      "del _tempcom.bat\r\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(
      s.LogLines(s.ErrorLog()),
      (Words{"kestrel-run - '_tempcom.bat' line 1: '" + s.own +
                 "/compress.exe' failed with exit status 1: compress.exe: cannot open 'missing.txt': No such file or "
                 "directory",
             "kestrel-run - '_tempcom.bat' line 2: cannot run the line 'bogus x': unknown command",
             "kestrel-run - '_tempcom.bat' line 3: cannot run the line 'compress \"unclosed': a double quote is "
             "not closed",
             "kestrel-run - '_tempcom.bat' line 4: del: cannot delete 'nothing-here': No such file or directory",
             "kestrel-run - '_tempcom.bat' line 5: ren: 'b.txt' is not renamed to 'c.txt': a file of that name "
             "already exists"}));
  EXPECT_EQ(Listing(s.work), (Words{"b.tx_", "b.txt", "c.txt"}));
  EXPECT_EQ(ExpandFile(s.work + "/b.tx_", s.dir / "back"), 1);
  EXPECT_EQ(ReadWholeFile(s.dir / "back"), "b");

  // A compressor's own failure with its last line.
  ScriptPlace t;
  t.Fake(t.own, "compress.exe");
  t.env.Set("FAKE_COMPRESS_EXIT", "3");
  EXPECT_EQ(t.Run("compress a b\r\n").exitCode, 1);
  EXPECT_EQ(t.LogLines(t.ErrorLog()), (Words{"kestrel-run - '_tempcom.bat' line 1: '" + t.own +
                                             "/compress.exe' failed with exit status 3: fake compress: told to fail "
                                             "with 3"}));
}

// A compressor that a signal ends has failed, though it set no exit status: the line is logged as
// such and the run fails, with no ren after it to fail in its place.
TEST(Interpreter, ACompressorEndedByASignalIsAFailure) {
  const std::vector<std::pair<int, std::string>> signals = {
      {SIGKILL, "Killed"}, {SIGSEGV, "Segmentation fault"}, {SIGTERM, "Terminated"}};
  for (const auto& [sig, name] : signals) {
    SCOPED_TRACE(name);
    ScriptPlace s;
    s.Fake(s.own, "compress.exe");
    s.env.Set("FAKE_COMPRESS_SIGNAL", std::to_string(sig));
    RunResult r = s.Run("compress a b\r\ndel _tempcom.bat\r\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(s.LogLines(s.ErrorLog()),
              (Words{"kestrel-run - '_tempcom.bat' line 1: '" + s.own + "/compress.exe' was ended by signal " +
                     std::to_string(sig) + " (" + name + ")"}));
    EXPECT_FALSE(PathExists(s.work + "/b"));
  }
}

TEST(Interpreter, WrongCommandLinesAndUnreadableScriptsAreLogged) {
  ScriptPlace s;
  // A wrong number of arguments gives exit status 2, while a script that cannot be read gives 1,
  // as a failed line does.
  RunResult none = s.RunArgs({});
  EXPECT_EQ(none.exitCode, 2);
  RunResult two = s.RunArgs({"a", "b"});
  EXPECT_EQ(two.exitCode, 2);
  RunResult missing = s.RunArgs({"nothing.bat"});
  EXPECT_EQ(missing.exitCode, 1);
  RunResult folder = s.RunArgs({"."});
  EXPECT_EQ(folder.exitCode, 1);
  // All four runs add to one log, so their entries stand in the order of the runs. Entries made
  // before a script is read have no line number.
  EXPECT_EQ(s.LogLines(s.ErrorLog()),
            (Words{"kestrel-run - no script given (usage: kestrel-run SCRIPT)",
                   "kestrel-run - more than one argument (usage: kestrel-run SCRIPT)",
                   "kestrel-run - 'nothing.bat': cannot read the script 'nothing.bat': No such file or directory",
                   "kestrel-run - '.': cannot read the script '.': Is a directory"}));
  RunResult help = s.RunArgs({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // Only the start of the help text is compared, so the text after the usage line may change
  // freely.
  EXPECT_EQ(help.out.rfind("Usage: kestrel-run SCRIPT\n", 0), 0u);
  RunResult version = s.RunArgs({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("kestrel-run (Kestrel) ") + kVersionText + "\n");
}

TEST(Interpreter, LogGoesToTheStateFolderWhenTheProgramFolderIsReadOnly) {
  ScriptPlace s;
  // Declared after s so that it is destroyed first, and the read-only mount is released before the
  // folders beneath it are cleaned up.
  std::optional<ScopedMount> mount;
  // Permission bits do not stop root from writing, so root needs a read-only mount; for other
  // users, taking the write bits away is enough. The folder is locked only now because ScriptPlace
  // had to copy the interpreter into it first.
  if (geteuid() == 0) {
    if (std::string why = EnterPrivateMounts(); !why.empty()) GTEST_SKIP() << why;
    mount.emplace(ScopedMount::ReadOnly(s.own));
    if (!mount->error().empty()) GTEST_SKIP() << mount->error();
  } else {
    ASSERT_EQ(chmod(s.own.c_str(), 0555), 0);
  }
  s.Run("bogus\r\n");
  // Without the write bit an ordinary user could not remove the interpreter's copy from this
  // folder at cleanup.
  chmod(s.own.c_str(), 0755);
  EXPECT_EQ(s.ErrorLog(), "");
  EXPECT_EQ(s.LogLines(ReadWholeFile(s.dir / "state/Kestrel/error.log")),
            (Words{"kestrel-run - '_tempcom.bat' line 1: cannot run the line 'bogus': unknown command"}));
}

TEST(Interpreter, HostileNamesAreTakenLiterally) {
  const Words names = {"two words.txt", "$(touch pwned).txt", "`touch pwned`.txt", "a;touch pwned.txt",
                       "a&touch pwned&.txt", "a|touch pwned.txt", "%PATH%.txt", "-r", "--help", "-",
                       "back\\slash.txt", "tab\there.txt", "*.txt", "?", "'single'.txt", "~root", "\xC3\xBC.txt",
                       "trailing\\", ">out.txt"};
  // Names such as -r, --help and ~root are a test mainly in the relative form: behind an absolute
  // path their first character no longer begins the word.
  for (const bool relative : {false, true}) {
    for (const std::string& name : names) {
      SCOPED_TRACE((relative ? "relative: " : "absolute: ") + name);
      ScriptPlace s;
      s.RealCompress(s.own);
      s.Fake(s.pathA, "compress");
      const std::string out = relative ? s.work : s.dir.MakeFolder("out folder");
      const std::string data = "data of " + name;
      WriteBytes(s.work + "/" + name, data);
      // The last byte becomes "_": "two words.txt" gives "two words.tx_" and "?" gives "_". The
      // names all end in an ASCII character, so no multi-byte character is cut in half.
      const std::string packed = name.substr(0, name.size() - 1) + "_";
      const std::string source = relative ? name : s.work + "/" + name;
      const std::string target = relative ? packed : out + "/" + packed;
      // The compressed name given back by ren: "Long " in front, so that it really renames.
      const std::string text = "compress " + platform::EscapedShortForm(source) + " " + platform::EscapedShortForm(target) + "\r\n" +
                               "ren " + platform::EscapedShortForm(target) + " \"Long " + packed + "\"\r\n" + "del _tempcom.bat\r\n";
      RunResult r = s.Run(text);
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(s.ErrorLog(), "");
      EXPECT_TRUE(s.Calls().empty()) << "the Unix compress ran";
      EXPECT_EQ(ExpandFile(out + "/Long " + packed, s.dir / "back"), static_cast<int64_t>(data.size()));
      EXPECT_EQ(ReadWholeFile(s.dir / "back"), data);
      Words expected = relative ? Words{"Long " + packed, name} : Words{name};
      // The order depends on the name: "Long *.tx_" comes after "*.txt", but "Long two words.tx_"
      // comes before "two words.txt".
      std::sort(expected.begin(), expected.end());
      // An exact listing also catches stray files of other names, such as the pwned.txt that a
      // shell would make from "a;touch pwned.txt". The script is not in it because its del line
      // has run.
      EXPECT_EQ(Listing(s.work), expected);
      if (!relative) {
        EXPECT_EQ(Listing(out), Words{"Long " + packed});
      }
      for (const auto& entry : std::filesystem::recursive_directory_iterator(s.dir.path()))
        EXPECT_NE(entry.path().filename(), "pwned") << "a name was run as a command";
      // A shell would take ">out.txt" as a redirection and create this file.
      EXPECT_FALSE(PathExists(s.dir / "work/out.txt"));
    }
  }
}

TEST(Interpreter, TheScriptDeletesItselfLastAndOnlyItsOwnFile) {
  ScriptPlace s;
  s.Fake(s.own, "compress.exe");
  s.env.Set("FAKE_COMPRESS_SEEN", s.script);
  // Spelled three ways: each names the script itself.
  for (const std::string& del : {std::string("_tempcom.bat"), std::string("./_tempcom.bat"), s.script}) {
    SCOPED_TRACE(del);
    unlink(s.calls.c_str());
    RunResult r = s.Run("compress a b\r\ndel " + platform::EscapedShortForm(del) + "\r\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(s.Calls(), (std::vector<Words>{{s.own + "/compress.exe", "a", "b", "present"}}));
    EXPECT_FALSE(PathExists(s.script));
    EXPECT_EQ(Listing(s.work), (Words{"b"}));
    // Takes away this round's output, so that the next round's listing can contain b only if its
    // own compressor wrote it.
    unlink((s.work + "/b").c_str());
  }
  // A script without a del line stays; a script may delete other files.
  s.dir.MakeFile("work/other", "x");
  EXPECT_EQ(s.Run("del other\r\n").exitCode, 0);
  EXPECT_EQ(Listing(s.work), (Words{"_tempcom.bat"}));
  EXPECT_EQ(s.ErrorLog(), "");
}

TEST(Interpreter, ASecondScriptWrittenOverTheFirstWhileItRunsSurvivesTheFirstsDelete) {
  const std::string first = "compress one.txt one.tx_\r\nren one.tx_ \"One.tx_\"\r\ndel _tempcom.bat\r\n";
  const std::string second = "compress two.txt two.tx_\r\nren two.tx_ \"Two.tx_\"\r\ndel _tempcom.bat\r\n";
  // Writing over the file keeps its inode and changes the content, while renaming puts a new inode
  // under the same name. The first script's del must spare the second script in both cases.
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "written aside and renamed over it" : "written over the same file");
    ScriptPlace s;
    s.Fake(s.own, "compress.exe");
    s.env.Set("FAKE_COMPRESS_SCRIPT", s.script);
    s.env.Set("FAKE_COMPRESS_TEXT", second);
    s.env.Set("FAKE_COMPRESS_REPLACE", replace ? "1" : "");
    // The first run's compressor stands for the second Compress: it writes the second script.
    RunResult r1 = s.Run(first);
    // Leaving the newer script in place counts as success for the del line, with status 0 and, as
    // checked at the end, nothing logged.
    EXPECT_EQ(r1.exitCode, 0) << r1.err;
    EXPECT_EQ(ReadWholeFile(s.script), second) << "the first run removed or changed the second script";
    // Two.tx_ is absent, so no line of the second script ran in the first run, though the file
    // changed during its first line.
    EXPECT_EQ(Listing(s.work), (Words{"One.tx_", "_tempcom.bat"})) << "the first run ran lines it never read";

    // Otherwise the second run's compressor would write the script anew, and it would again
    // survive the del line.
    s.env.Set("FAKE_COMPRESS_SCRIPT", "");
    // RunArgs and not Run, which would write the script again: the file to be run is the one that
    // survived.
    RunResult r2 = s.RunArgs({"_tempcom.bat"});
    EXPECT_EQ(r2.exitCode, 0) << r2.err;
    EXPECT_EQ(Listing(s.work), (Words{"One.tx_", "Two.tx_"}));
    EXPECT_EQ(s.ErrorLog(), "");
  }
}

// A running program that started the script hears of its failures: the interpreter sends them,
// once, to the socket $KESTREL_REPORT_SOCKET names, and the log has them too. Without a listener
// the log is all there is, and the run still ends at once.
TEST(Interpreter, FailuresAreReportedToTheRunningProgram) {
  ScriptPlace s;
  s.RealCompress(s.own);
  s.dir.MakeFile("work/a.txt", "a");
  const std::string socket = s.dir / "report.socket";
  platform::UniqueFd listener = platform::local_socket::Listen(socket);
  ASSERT_TRUE(listener);
  std::string received;
  std::thread program([&] {
    // The running program's side: one connection, one request line, answered DONE.
    const auto deadline = platform::local_socket::Clock::now() + std::chrono::seconds(20);
    platform::UniqueFd c;
    while (!c && platform::local_socket::Clock::now() < deadline) {
      c = platform::local_socket::Accept(listener.Get());
      if (!c) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!c) return;
    std::string pending;
    if (auto line = platform::local_socket::ReadLine(c.Get(), pending, 4096, deadline)) received = *line;
    platform::local_socket::SendAll(c.Get(), "DONE\n", deadline);
  });
  s.env.Set("KESTREL_REPORT_SOCKET", socket);
  RunResult r = s.Run("compress missing.txt missing.tx_\r\nren a.txt \"a.txt\"\r\nren nothing \"x\"\r\n");
  program.join();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(received,
            "REPORT The file 'missing.txt' was not compressed to 'missing.tx_': '" + s.own +
                "/compress.exe' failed with exit status 1: compress.exe: cannot open 'missing.txt': No such file or "
                "directory%0D%0AThe compressed file 'nothing' did not get its name 'x': ren: cannot rename 'nothing' "
                "to 'x': No such file or directory");
  EXPECT_EQ(s.LogLines(s.ErrorLog()).size(), 2u);

  // No one listens any more (a program killed leaves its socket file): logged all the same, and
  // the run ends soon.
  listener.Reset();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(s.Run("ren nothing \"x\"\r\n").exitCode, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_EQ(s.LogLines(s.ErrorLog()).size(), 3u);
}

// The script's bytes are its file names' bytes: in a Latin-1 locale a name valid there (and a name
// in UTF-8 on the same disk) is compressed and renamed as it stands.
TEST(Interpreter, NamesInANonUtf8LocaleAreTakenAsTheyStand) {
  const char* latin1 = "en_US.ISO-8859-1";
  if (!std::setlocale(LC_CTYPE, latin1)) GTEST_SKIP() << "no " << latin1 << " locale on this system";
  std::setlocale(LC_CTYPE, "C");
  for (const std::string& name : {std::string("caf\xE9.txt"), std::string("caf\xC3\xA9.txt")}) {
    SCOPED_TRACE(name);
    ScriptPlace s;
    s.RealCompress(s.own);
    s.env.Set("LC_ALL", latin1);
    WriteBytes(s.work + "/" + name, "data of " + name);
    const std::string packed = name.substr(0, name.size() - 1) + "_";
    RunResult r = s.Run("compress " + name + " X.TX_\r\nren X.TX_ \"" + packed + "\"\r\ndel _tempcom.bat\r\n");
    EXPECT_EQ(r.exitCode, 0) << r.err << s.ErrorLog();
    EXPECT_EQ(Listing(s.work), (Words{packed, name}));
    EXPECT_EQ(ExpandFile(s.work + "/" + packed, s.dir / "back"), static_cast<int64_t>(name.size() + 8));
  }
}

// The script deletes itself only under the lock its writers take: while a writer (a copy of the
// program about to write a new script) holds it, the script waits and stays.
TEST(Interpreter, TheSelfDeletionWaitsForTheScriptsLock) {
  ScriptPlace s;
  s.Fake(s.own, "compress.exe");
  int error = 0;
  platform::UniqueFd lock = platform::LockExclusive(s.work, std::chrono::milliseconds(1000), error);
  ASSERT_TRUE(lock) << error;
  RunResult r;
  std::thread run([&] { r = s.Run("compress a b\r\ndel _tempcom.bat\r\n"); });
  EXPECT_TRUE(WaitUntil([&] { return !s.Calls().empty(); }, std::chrono::seconds(20)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(PathExists(s.script)) << "deleted while a writer held the lock";
  lock.Reset();
  run.join();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(PathExists(s.script));
}

}  // namespace
}  // namespace kestrel::test
