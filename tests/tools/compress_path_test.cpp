// The whole compression path outside the program: a script in the program's folder, opened
// through the shell's launch of kestrel.pif, run by kestrel-run, compressed by compress.exe, all
// as the build places them beside the program; 7-Zip checks what comes out.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/linux/linux_shell.h"
#include "platform/linux/linux_short_paths.h"
#include "tests/lz/lz_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace kestrel::test {
namespace {

using namespace std::chrono_literals;
using Words = std::vector<std::string>;

const Words kOutsideComponents = {"kestrel.pif", "kestrel-run", "compress.exe"};

// The script the program writes for files compressed into folder: compress lines, rename lines,
// the delete line, CR LF.
std::string ScriptFor(const Words& sources, const std::string& folder) {
  std::string compress, ren;
  for (const std::string& source : sources) {
    const std::string name = std::filesystem::path(source).filename().string();
    const std::string packed = name.substr(0, name.size() - 1) + "_";
    compress += "compress " + platform::EscapedShortForm(source) + " " + platform::EscapedShortForm(folder + "/" + packed) + "\r\n";
    ren += "ren " + platform::EscapedShortForm(folder + "/" + packed) + " \"" + packed + "\"\r\n";
  }
  return compress + ren + "del _tempcom.bat\r\n";
}

// What 7-Zip expands the file to.
std::string SevenZip(const std::string& path) {
  RunResult r = RunProgram({"/usr/bin/7zz", "e", "-so", path}, "/dev/null", 60000);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

// A program folder holding copies of what the build put beside the program.
struct ProgramFolder {
  TempDir dir;
  std::string program = dir.MakeFolder("Kestrel program");
  std::string script = program + "/_tempcom.bat";
  std::string pif = program + "/kestrel.pif";

  ProgramFolder() {
    for (const std::string& name : kOutsideComponents) {
      std::filesystem::copy_file(std::string(PROGRAM_DIR) + "/" + name, program + "/" + name);
      chmod((program + "/" + name).c_str(), name == "kestrel.pif" ? 0644 : 0755);
    }
  }
  void Launch(const std::string& text) {
    WriteBytes(script, text);  // over the same file, as the program writes it
    platform::LinuxShell shell;
    EXPECT_TRUE(shell.ShellExecute(pif, program));
  }
  bool ScriptGone() const { return !PathExists(script); }
};

TEST(CompressPath, TheBuildPlacesTheOutsideComponentsBesideTheProgram) {
  for (const std::string& name : kOutsideComponents) {
    struct stat st {};
    ASSERT_EQ(stat((std::string(PROGRAM_DIR) + "/" + name).c_str(), &st), 0) << name;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
    if (name != "kestrel.pif") {
      EXPECT_TRUE(st.st_mode & S_IXUSR) << name;
    }
  }
  EXPECT_TRUE(PathExists(std::string(PROGRAM_DIR) + "/kestrel"));
}

TEST(CompressPath, ALaunchedScriptLeavesEachFileCompressedUnderItsLongName) {
  ProgramFolder p;
  const std::string docs = p.dir.MakeFolder("My Documents");
  const std::string archive = p.dir.MakeFolder("Archive \"2024\" \\ old");
  const std::string report = TextBytes(300000), readme = RandomBytes(5000, 3);
  WriteBytes(docs + "/Quarterly Report.doc", report);
  WriteBytes(docs + "/README", readme);
  WriteBytes(docs + "/empty.txt", "");

  p.Launch(ScriptFor({docs + "/Quarterly Report.doc", docs + "/README", docs + "/empty.txt"}, archive));
  ASSERT_TRUE(WaitUntil([&] { return p.ScriptGone(); }, 30s)) << "the script never finished";
  EXPECT_EQ(Listing(archive), (Words{"Quarterly Report.do_", "READM_", "empty.tx_"}));
  EXPECT_TRUE(SevenZip(archive + "/Quarterly Report.do_") == report);
  EXPECT_TRUE(SevenZip(archive + "/READM_") == readme);
  EXPECT_EQ(SevenZip(archive + "/empty.tx_"), "");
  EXPECT_EQ(Listing(p.program), (Words{"compress.exe", "kestrel-run", "kestrel.pif"}));
}

TEST(CompressPath, TwoRunsBackToBackOnLargeFilesBothComplete) {
  ProgramFolder p;
  const std::string first = RandomBytes(40 << 20, 11), second = TextBytes(40 << 20);
  WriteBytes(p.dir / "first.bin", first);
  WriteBytes(p.dir / "second.txt", second);
  const std::string out1 = p.dir.MakeFolder("out 1"), out2 = p.dir.MakeFolder("out 2");

  p.Launch(ScriptFor({p.dir / "first.bin"}, out1));
  // The first compressor is at work (its output is being written) when the second Compress
  // writes its script over the first one's.
  ASSERT_TRUE(WaitUntil([&] { return !Listing(out1).empty(); }, 30s));
  p.Launch(ScriptFor({p.dir / "second.txt"}, out2));

  ASSERT_TRUE(WaitUntil([&] { return p.ScriptGone() && Listing(out1) == Words{"first.bi_"} &&
                                     Listing(out2) == Words{"second.tx_"}; },
                        60s))
      << "out 1: " << Listing(out1).size() << " files, out 2: " << Listing(out2).size()
      << " files, script " << (p.ScriptGone() ? "gone" : "left");
  EXPECT_TRUE(SevenZip(out1 + "/first.bi_") == first);
  EXPECT_TRUE(SevenZip(out2 + "/second.tx_") == second);
  // Nothing left behind, and no failure logged.
  EXPECT_EQ(Listing(p.program), (Words{"compress.exe", "kestrel-run", "kestrel.pif"}));
}

// The launch returns only once the interpreter has read its script, so a script written right
// after a launch never replaces one that was not yet read: every one of many launches in quick
// succession, each writing the script anew, compresses its own file.
TEST(CompressPath, EachOfManyLaunchesInQuickSuccessionRunsItsOwnScript) {
  ProgramFolder p;
  const int n = 20;
  for (int i = 0; i < n; ++i) {
    WriteBytes(p.dir / ("in" + std::to_string(i) + ".txt"), TextBytes(20000 + i));
    p.dir.MakeFolder("out" + std::to_string(i));
  }
  for (int i = 0; i < n; ++i)
    p.Launch(ScriptFor({p.dir / ("in" + std::to_string(i) + ".txt")}, p.dir / ("out" + std::to_string(i))));
  ASSERT_TRUE(WaitUntil([&] { return p.ScriptGone(); }, 60s));
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    const std::string out = p.dir / ("out" + std::to_string(i));
    ASSERT_TRUE(WaitUntil([&] { return Listing(out) == Words{"in" + std::to_string(i) + ".tx_"}; }, 30s));
    EXPECT_TRUE(SevenZip(out + "/in" + std::to_string(i) + ".tx_") == TextBytes(20000 + i));
  }
  EXPECT_EQ(Listing(p.program), (Words{"compress.exe", "kestrel-run", "kestrel.pif"}));
}

}  // namespace
}  // namespace kestrel::test
