// Expansion of one large SZDD file (100 MB expanded unless told) two ways, alternating, from a warm
// cache: through the program's own path (the main window's Expand command: the dialog answered by a
// scripted user, then the LZ layer writing a temporary file renamed into place), and by the expand
// tool (a process of its own, started with posix_spawn, so that it pays for no copy of this large
// process) on the same file. The original is checked against both outputs and freed before the
// timing. Prints the medians and the program's throughput as a share of the tool's. Target: at
// least 0.9.
//
//   bench_expand [megabytes] [runs] [expand tool]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fileops/frmSaveDirectoryExpand.h"
#include "shell/frmMain.h"
#include "szdd/szdd.h"
#include "tests/support/program_services.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Words of a small vocabulary with some noise: compresses about as well as program text.
std::string MakeData(size_t size) {
  static const char* words[] = {"setup", "install", "the", "file", "compressed", "program", "kestrel", "data",
                                "window", "folder", "expand", "\r\n", "0x7f3a", "version", "1.5", "drive"};
  std::mt19937 rng(12345);
  std::string out;
  out.reserve(size + 32);
  while (out.size() < size) {
    out += words[rng() % 16];
    out += (rng() % 23 == 0) ? static_cast<char>(rng() % 256) : ' ';
  }
  out.resize(size);
  return out;
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int RunTool(const std::string& tool, const std::string& source, const std::string& destination) {
  char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(source.c_str()),
                  const_cast<char*>(destination.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrel;
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  const std::string tool = argc > 3 ? argv[3] : std::filesystem::canonical("/proc/self/exe").parent_path() / "expand";
  const size_t size = megabytes * 1000 * 1000;

  test::ProgramServices env;  // a temporary world; its work folder is the process's current folder
  const std::string source = env.workFolder + "/SETUP.EX_";
  const std::string byProgram = env.workFolder + "/program.out", byTool = env.workFolder + "/tool.out";
  {
    const std::string data = MakeData(size);
    std::string encoded;
    size_t at = 0;
    szdd::Encode([&](uint8_t* buf, size_t n) {
      n = std::min(n, data.size() - at);
      std::copy_n(data.data() + at, n, buf);
      at += n;
      return n;
    }, [&](const uint8_t* buf, size_t n) { encoded.append(reinterpret_cast<const char*>(buf), n); }, data.size());
    WriteFile(source, encoded);
    WriteFile(env.workFolder + "/original", data);
    std::printf("input: %zu bytes expanded, %zu compressed, in %s\n", data.size(), encoded.size(),
                env.workFolder.c_str());
  }

  frmMain form;
  form.File1.Refresh();
  env.user.WhileShown("frmSaveDirectoryExpand", [&](platform::Form& f) {
    auto& dialog = static_cast<frmSaveDirectoryExpand&>(f);
    dialog.txtFileName.UserEdit("program.out");
    dialog.cmdSave.UserClick();
  });
  auto byTheProgram = [&] {
    for (int32_t i = 0; i < form.File1.ListCount(); ++i)
      if (form.File1.List(i) == "SETUP.EX_") form.File1.SetListIndex(i);
    int16_t expand = 1;
    const auto start = Clock::now();
    form.mPopUp2_Click(expand);
    const double s = Seconds(Clock::now() - start);
    if (form.lblStatus.Caption() != "Expansion Completed") {
      std::fprintf(stderr, "the program's expansion failed: %s\n", form.lblStatus.Caption().c_str());
      std::exit(1);
    }
    return s;
  };
  auto byTheTool = [&] {
    const auto start = Clock::now();
    const int status = RunTool(tool, source, byTool);
    const double s = Seconds(Clock::now() - start);
    if (status != 0) {
      std::fprintf(stderr, "%s failed with status %d\n", tool.c_str(), status);
      std::exit(1);
    }
    return s;
  };

  // One untimed run of each, which also checks both outputs.
  byTheProgram();
  byTheTool();
  {
    const std::string original = ReadFile(env.workFolder + "/original");  // freed before the timing
    if (ReadFile(byProgram) != original || ReadFile(byTool) != original) {
      std::fprintf(stderr, "an expansion differs from the original\n");
      return 1;
    }
  }
  std::vector<double> program, toolTimes;
  for (int r = 0; r < runs; ++r) {
    std::filesystem::remove(byProgram);
    std::filesystem::remove(byTool);
    // Alternating which goes first, so neither always meets the other's freshly written pages.
    if (r % 2 == 0) {
      program.push_back(byTheProgram());
      toolTimes.push_back(byTheTool());
    } else {
      toolTimes.push_back(byTheTool());
      program.push_back(byTheProgram());
    }
  }
  const double p = Median(program), t = Median(toolTimes);
  std::printf("program's Expand (LZ layer, unnamed file, linked): %8.1f ms  %6.0f MB/s (median of %d)\n", p * 1000,
              size / p / 1e6, runs);
  std::printf("expand tool (%s):  %8.1f ms  %6.0f MB/s (median of %d)\n", tool.c_str(), t * 1000,
              size / t / 1e6, runs);
  std::printf("program's throughput / tool's: %.2f  (target >= 0.90: %s)\n", t / p, t / p >= 0.9 ? "met" : "NOT met");
  return 0;
}
