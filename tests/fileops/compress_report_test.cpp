// A compression that fails in the background reaches the running copy of the program: the real
// first-copy socket (QtInstance), the real launch, interpreter and compressor, and the report the
// copy then shows. Failures: the compressor's own error, and (where root may mount) a full disk.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fileops/frmSaveDirectory.h"
#include "platform/qt/qt_instance.h"
#include "tests/fileops/fileops_fixture.h"
#include "tests/lz/lz_test_support.h"
#include "tests/support/program_services.h"
#include "tests/support/scoped_env.h"

namespace kestrel {
namespace {

using namespace test;
using namespace std::chrono_literals;

// The running copy's side: the first copy's socket, collecting what is reported to it.
struct RunningCopy {
  RunningCopy() : runtime(dir.MakeFolder("run")) {
    chmod(runtime.c_str(), 0700);
    instance.OnReport([this](const std::string& text) { reports.push_back(text); });
    EXPECT_FALSE(instance.PrevInstance());
  }
  // Serves the socket until a report has come, for at most limit.
  std::optional<std::string> WaitForReport(std::chrono::milliseconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (reports.empty() && std::chrono::steady_clock::now() < deadline)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (reports.empty()) return std::nullopt;
    return reports.front();
  }
  TempDir dir;
  std::string runtime;
  ScopedEnv xdgRuntime{"XDG_RUNTIME_DIR", runtime.c_str()};
  ScopedEnv reportSocket{"KESTREL_REPORT_SOCKET", nullptr};
  platform::QtInstance instance{"KestrelCompressReportTest"};
  std::vector<std::string> reports;
};

// The program's folder as the build places it, with compressor as compress.exe.
void InstallComponents(const std::string& folder, const std::string& compressor) {
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{std::string(PROGRAM_DIR) + "/kestrel.pif", "kestrel.pif"},
        {std::string(PROGRAM_DIR) + "/kestrel-run", "kestrel-run"},
        {compressor, "compress.exe"}}) {
    std::filesystem::copy_file(from, folder + "/" + to);
    chmod((folder + "/" + to).c_str(), 0755);
  }
}

// Compresses name from the shown folder into folder out, through the scripted user.
void Compress(ProgramServices& env, frmMain& form, const std::string& name, const std::string& out) {
  env.user.WhileShown("frmSaveDirectory", [&](platform::Form& f) {
    auto& dialog = static_cast<frmSaveDirectory&>(f);
    dialog.Dir1.SetPath(out);
    env.user.Click(dialog.cmdSave);
  });
  form.File1.Refresh();
  env.user.SelectFile(form.File1, name);
  Dispatch(form, 0);
}

TEST(CompressReport, TheCompressorsOwnErrorReachesTheRunningCopy) {
  RunningCopy copy;
  ScopedEnv path{"PATH", "/nonexistent-kestrel-test-path"};
  ScopedEnv fail{"FAKE_COMPRESS_EXIT", "4"};
  ProgramServices env;
  InstallComponents(env.programFolder, FAKE_COMPRESS);
  frmMain form;
  WriteBytes(env.workFolder + "/a.txt", "a");
  const std::string out = env.root.MakeFolder("out");
  Compress(env, form, "a.txt", out);
  EXPECT_EQ(form.lblStatus.Caption(), "Compression Completed");  // launched: that much is true
  const std::optional<std::string> report = copy.WaitForReport();
  ASSERT_TRUE(report) << "nothing reached the running copy; error.log: " << env.ErrorLog();
  EXPECT_EQ(*report, "The file '" + env.workFolder + "/a.txt' was not compressed to '" + out + "/a.tx_': '" +
                         env.programFolder +
                         "/compress.exe' failed with exit status 4: fake compress: told to fail "
                         "with 4");
  EXPECT_NE(env.ErrorLog().find("failed with exit status 4"), std::string::npos) << "the log has it too";
}

TEST(CompressReport, AFullDiskReachesTheRunningCopy) {
  RunningCopy copy;
  ScopedEnv path{"PATH", "/nonexistent-kestrel-test-path"};
  ProgramServices env;
  InstallComponents(env.programFolder, std::string(PROGRAM_DIR) + "/compress.exe");
  frmMain form;
  WriteBytes(env.workFolder + "/big.bin", RandomBytes(1 << 20, 3));
  const std::string out = env.root.MakeFolder("out");
  if (geteuid() != 0) GTEST_SKIP() << "a small file system to fill needs root (mount)";
  ScopedMount small = ScopedMount::SmallFileSystem(out, 64 * 1024);
  if (!small.error().empty()) GTEST_SKIP() << small.error();
  Compress(env, form, "big.bin", out);
  const std::optional<std::string> report = copy.WaitForReport();
  ASSERT_TRUE(report) << "nothing reached the running copy; error.log: " << env.ErrorLog();
  EXPECT_EQ(report->rfind("The file '" + env.workFolder + "/big.bin' was not compressed to '" + out + "/big.bi_': ", 0),
            0u)
      << *report;
  EXPECT_NE(report->find("No space left on device"), std::string::npos) << *report;
  EXPECT_TRUE(Listing(out).empty()) << "a partial output stayed";
}

}  // namespace
}  // namespace kestrel
