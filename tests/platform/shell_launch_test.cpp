// The launcher file and the shell's launch of it: the file's format over a table, and real launches
// of a probe program that reports how it was started.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/linux_shell.h"
#include "platform/linux/pif_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace kestrel::platform {
namespace {

using namespace std::chrono_literals;
using test::PathExists;
using test::ReadWholeFile;
using test::TempDir;
using test::WaitUntil;
using Args = std::vector<std::string>;

// Each row goes through ParsePif. A row with an empty error must parse to the given program and
// arguments. The other rows must fail, and their program and arguments are not compared.
TEST(PifFile, ParsesTheFormatAndRefusesAnythingElse) {
  struct Case {
    // Shown in the failure trace, and also the switch for the waitsForReady check below, so the
    // row "ours" cannot be renamed alone.
    const char* what;
    std::string text;
    std::string program;
    Args arguments;
    std::string error;  // a part of the expected error; empty for a good file
  };
  const std::vector<Case> cases = {
      {"ours", ReadWholeFile(KESTREL_PIF), "kestrel-run", {"_tempcom.bat"}, ""},
      {"CR LF, comments, blank lines", "# c\r\n\r\nprogram=p\r\n  \r\nargument=a\r\nwindow=hidden\r\n", "p", {"a"}, ""},
      {"no window line", "program=/bin/x", "/bin/x", {}, ""},
      {"values as they stand", "program=a b\nargument= $(x) `y` %PATH% \\ \"q\" \nargument=\nargument=k=v\n", "a b",
       {" $(x) `y` %PATH% \\ \"q\" ", "", "k=v"}, ""},
      {"empty file", "", "", {}, "no program"},
      {"only comments", "#program=x\n", "", {}, "no program"},
      {"no equals sign", "program=x\nhidden\n", "", {}, "line 2: no \"=\""},
      {"unknown key", "program=x\nProgram=y\n", "", {}, "unknown key \"Program\""},
      {"key with blanks", "program = x\n", "", {}, "unknown key"},
      {"two programs", "program=x\nprogram=y\n", "", {}, "a second program"},
      {"empty program", "program=\n", "", {}, "an empty program"},
      {"a visible window", "program=x\nwindow=normal\n", "", {}, "window can only be hidden"},
      {"two windows", "program=x\nwindow=hidden\nwindow=hidden\n", "", {}, "a second window"},
      {"NUL", std::string("program=x\0y\n", 12), "", {}, "NUL"},
      {"ready other than yes", "program=x\nready=no\n", "", {}, "ready can only be yes"},
      {"two readies", "program=x\nready=yes\nready=yes\n", "", {}, "a second ready"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PifLaunch launch = ParsePif(c.text);
    if (c.error.empty()) {
      EXPECT_EQ(launch.error, "");
      // The first row reads the real launcher file and is the one good row expected to wait. The
      // other good rows hold no ready line and must give false.
      EXPECT_EQ(launch.waitsForReady, std::string(c.what) == "ours");
      EXPECT_EQ(launch.program, c.program);
      EXPECT_EQ(launch.arguments, c.arguments);
    } else {
      // Looks for a part of the message, so the wording around it may change without breaking the
      // row.
      EXPECT_NE(launch.error.find(c.error), std::string::npos) << launch.error;
    }
  }
  // A relative program is joined to the launcher's folder, with or without a subfolder of its own;
  // an absolute one is returned as it is.
  EXPECT_EQ(PifProgramPath("/opt/k/kestrel.pif", "kestrel-run"), "/opt/k/kestrel-run");
  EXPECT_EQ(PifProgramPath("/opt/k/kestrel.pif", "sub/run"), "/opt/k/sub/run");
  EXPECT_EQ(PifProgramPath("/opt/k/kestrel.pif", "/usr/bin/x"), "/usr/bin/x");
}

// key=value lines of the probe's report; "arg" collects every argument.
struct ProbeReport {
  // Looking up a key the probe did not write gives an empty string.
  std::map<std::string, std::string> values;
  Args args;
};

ProbeReport ReadReport(const std::string& path) {
  ProbeReport r;
  const std::string text = ReadWholeFile(path);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Only the first equals sign separates key from value, so "arg=k=v" gives the argument "k=v".
    size_t eq = line.find('=');
    // The key repeats once for each argument. The map would keep just the last one, while the list
    // keeps them all in order.
    if (line.substr(0, eq) == "arg")
      r.args.push_back(line.substr(eq + 1));
    else
      r.values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return r;
}

// A program folder with the probe beside a launcher file naming it.
struct LaunchSetup {
  // Has to stay the first member: the initialisers below call it to make the folders and the
  // report path.
  TempDir dir;
  std::string programFolder = dir.MakeFolder("program");
  std::string workFolder = dir.MakeFolder("work folder");
  // Only a path. The file appears when the probe runs, so its existence is the sign that a launch
  // took place.
  std::string report = dir / "report";

  // The report path goes ahead of the extra arguments, as the probe's first argument.
  // WritePif("probe", {"-r"}) gives the lines program=probe, argument=<report>, argument=-r and
  // window=hidden. An extra argument must not hold a newline, which would begin a new launcher
  // line.
  std::string WritePif(const std::string& program, const Args& extraArgs = {}) {
    std::string text = "program=" + program + "\nargument=" + report + "\n";
    for (const std::string& a : extraArgs) text += "argument=" + a + "\n";
    return dir.MakeFile("program/kestrel.pif", text + "window=hidden\n");
  }
  // Puts the probe where the relative name "probe" leads from the launcher. It returns void
  // because the ASSERT macros need that; a failed one leaves this method, not the calling test.
  void CopyProbe() {
    const std::string data = ReadWholeFile(LAUNCH_PROBE);
    ASSERT_FALSE(data.empty());
    dir.MakeFile("program/probe", data);
    ASSERT_EQ(chmod((programFolder + "/probe").c_str(), 0755), 0);
  }
};

TEST(ShellLaunch, StartsThePifsProgramDetachedInTheWorkingFolderWithItsArgumentsAsTheyStand) {
  LaunchSetup s;
  s.CopyProbe();
  // A shell between launcher and program would split, expand or run these. The two touch commands
  // would leave a file "pwned", which the end of the test looks for.
  const Args hostile = {"two words", "$(touch pwned)", "`touch pwned`", "a;b&c|d", "%PATH%", "-r", "back\\slash", "*"};
  const std::string pif = s.WritePif("probe", hostile);
  // A descriptor of ours without close-on-exec must not reach the program.
  const int leaked = open("/dev/null", O_RDONLY);
  ASSERT_GE(leaked, 0);

  LinuxShell shell;
  const auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(shell.ShellExecute(pif, s.workFolder));
  EXPECT_LT(std::chrono::steady_clock::now() - before, 2s) << "the launch waited";
  // Closed only after the launch, since it must be open during ShellExecute for the check of the
  // probe's descriptors to mean something.
  close(leaked);
  // The program is detached, so there is no child to wait for; the test polls for the report
  // instead.
  ASSERT_TRUE(WaitUntil([&] { return PathExists(s.report); }, 10s)) << "the probe never ran";

  ProbeReport r = ReadReport(s.report);
  EXPECT_EQ(r.values["cwd"], s.workFolder);
  for (const char* fd : {"fd0", "fd1", "fd2"}) EXPECT_EQ(r.values[fd], "/dev/null") << fd;
  // The exact list matters: an inherited descriptor would add its number here.
  EXPECT_EQ(r.values["fds"], "0,1,2");
  EXPECT_EQ(r.values["tty"], "no");
  EXPECT_NE(r.values["sid"], std::to_string(getsid(0))) << "still in our session";
  EXPECT_NE(r.values["ppid"], std::to_string(getpid())) << "still our child";
  EXPECT_EQ(r.args, hostile);
  EXPECT_FALSE(PathExists(s.workFolder + "/pwned"));
  EXPECT_FALSE(PathExists(s.programFolder + "/pwned"));
}

// The same launcher is run twice. Without a probe beside it the launch must fail, although two
// others are within reach; once CopyProbe has put one there it must succeed.
TEST(ShellLaunch, RelativeProgramIsTakenFromThePifsFolderNeverFromPathOrTheWorkingFolder) {
  LaunchSetup s;
  const std::string data = ReadWholeFile(LAUNCH_PROBE);
  // A "probe" in the working folder and one on PATH: neither may run.
  s.dir.MakeFile("work folder/probe", data);
  chmod((s.workFolder + "/probe").c_str(), 0755);
  const std::string pif = s.WritePif("probe");
  const char* oldPath = getenv("PATH");
  // Copied before setenv, which may invalidate the pointer from getenv.
  const std::string savedPath = oldPath ? oldPath : "";
  setenv("PATH", s.workFolder.c_str(), 1);
  LinuxShell shell;
  EXPECT_FALSE(shell.ShellExecute(pif, s.workFolder));
  setenv("PATH", savedPath.c_str(), 1);
  // A program started by mistake would run detached and report a little later, so the check for no
  // report has to wait first.
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(PathExists(s.report));

  s.CopyProbe();
  EXPECT_TRUE(shell.ShellExecute(pif, s.workFolder));
  EXPECT_TRUE(WaitUntil([&] { return PathExists(s.report); }, 10s));
}

TEST(ShellLaunch, BadLaunchersStartNothingAndDoNotFail) {
  LaunchSetup s;
  s.CopyProbe();
  // Names the real probe and report, so a row that launches by mistake leaves a trace.
  const std::string good = "program=probe\nargument=" + s.report + "\n";
  const std::string fifo = s.programFolder + "/fifo.pif";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string file;
    std::string folder;
  };
  // Most rows spoil one thing in an otherwise good launch: launch.txt has good content under
  // another ending, and large.pif is valid but for its size, as the added '#' characters form a
  // comment. The list is evaluated in order, so bad.pif exists, without execute permission, when
  // text.pif names it as its program. Opening the pipe for plain reading would block, as nothing
  // writes to it.
  const std::vector<Case> cases = {
      {"missing file", s.programFolder + "/missing.pif", s.workFolder},
      {"not a launcher", s.dir.MakeFile("program/launch.txt", good), s.workFolder},
      {"bad format", s.dir.MakeFile("program/bad.pif", good + "window=normal\n"), s.workFolder},
      {"program missing", s.dir.MakeFile("program/gone.pif", "program=nothing-here\n"), s.workFolder},
      {"program not executable", s.dir.MakeFile("program/text.pif", "program=bad.pif\n"), s.workFolder},
      {"working folder missing", s.dir.MakeFile("program/ok.pif", good), s.dir / "no such folder"},
      {"a folder", s.dir.MakeFolder("program/folder.pif"), s.workFolder},
      {"a pipe", fifo, s.workFolder},
      {"too large", s.dir.MakeFile("program/large.pif", good + std::string(70000, '#')), s.workFolder},
  };
  LinuxShell shell;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(shell.ShellExecute(c.file, c.folder));
  }
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(PathExists(s.report));
}

}  // namespace
}  // namespace kestrel::platform
