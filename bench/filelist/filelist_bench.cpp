// Times filling the file list with a folder of 100,000 empty files: (a) a bare read of the folder
// with a stat of each entry (opendir, readdir, fstatat), (b) FileListBox::SetPath on the folder with
// its Qt view shown (offscreen by default), the view's layout and repaint included. Prints both and
// their ratio; the target is (b) within twice (a). Also prints the files service's share of (b),
// LinuxFiles::FileNames, against (c) a bare readdir of the names plus a case-blind sort
// (strcasecmp): the target is FileNames within (c). The ways are timed round by round, in an
// order that turns each round; medians, and each ratio's spread over the rounds.
//
//   bench_filelist [count] [rounds]      (QT_QPA_PLATFORM=offscreen unless set)
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <QApplication>
#include <QListView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/browse_lists.h"
#include "platform/form.h"
#include "platform/linux/linux_drives.h"
#include "platform/linux/linux_files.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/views/form_view.h"
#include "platform/services.h"

using namespace kestrel::platform;
using Clock = std::chrono::steady_clock;

namespace {

int rounds = 9;

class FileForm : public Form {
 public:
  FileForm() : Form("frmBench", 4500, 3000) {}
  FileListBox file{*this, "File1", nullptr, 0, 0, 4500, 3000};
};

// Times each of the ways once per round, the order turning by one each round; between runs
// before each. Returns the milliseconds, by way then round.
std::vector<std::vector<double>> Rounds(const std::vector<std::function<void()>>& ways,
                                        const std::vector<std::function<void()>>& between) {
  std::vector<std::vector<double>> ms(ways.size());
  for (int r = 0; r < rounds; ++r) {
    for (size_t k = 0; k < ways.size(); ++k) {
      const size_t w = (k + static_cast<size_t>(r)) % ways.size();
      if (between[w]) between[w]();
      const auto t0 = Clock::now();
      ways[w]();
      ms[w].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The median of a / b over the rounds, and its smallest and largest.
std::string RatioText(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> r;
  for (size_t i = 0; i < a.size(); ++i) r.push_back(a[i] / b[i]);
  char text[96];
  std::snprintf(text, sizeof text, "%.2f (rounds %.2f to %.2f)", Median(r), *std::min_element(r.begin(), r.end()),
                *std::max_element(r.begin(), r.end()));
  return text;
}

// The names read bare and sorted without regard to case: the least a sorted listing costs.
size_t ReadAndSortCaseBlind(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  std::vector<std::string> names;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] != '.') names.emplace_back(e->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  return names.size();
}

// A bare read: every entry, each stat'ed as a listing that shows files must at least do.
size_t ReadWithStats(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  size_t regular = 0;
  const int fd = dirfd(dir);
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    struct stat st;
    if (fstatat(fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) ++regular;
  }
  closedir(dir);
  return regular;
}

void MakeFiles(const std::string& folder, int count) {
  for (int i = 0; i < count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "/file%06d.txt", i);
    int fd = ::open((folder + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
  if (argc > 2) rounds = std::max(1, std::atoi(argv[2]));
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);

  char tmpl[] = "/tmp/kestrel-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string root = tmpl;
  const std::string big = root + "/many", empty = root + "/empty";
  std::filesystem::create_directory(big);
  std::filesystem::create_directory(empty);
  std::printf("making %d empty files in %s ...\n", count, big.c_str());
  MakeFiles(big, count);

  LinuxFiles files;
  LinuxDrives drives;
  QtToolkit toolkit;
  Services& s = Svc();
  s.files = &files;
  s.drives = &drives;
  s.toolkit = &toolkit;

  std::vector<std::vector<double>> ms;
  size_t listed = 0, shown = 0, sorted = 0;
  {
    FileForm form;
    form.file.SetPath(empty);
    form.Show();
    auto* view = qobject_cast<kestrel::platform::qtview::FormView*>(toolkit.WindowOf(form));
    auto* list = qobject_cast<QListView*>(view->WidgetOf(form.file));
    QApplication::processEvents();

    ReadWithStats(big);  // every timing from a warm cache
    ms = Rounds({[&] { listed = ReadWithStats(big); },
                 [&] {
                   form.file.SetPath(big);
                   list->doItemsLayout();
                   list->viewport()->repaint();
                   QApplication::processEvents();
                 },
                 [&] { files.FileNames(big); }, [&] { sorted = ReadAndSortCaseBlind(big); }},
                {{},
                 [&] {
                   form.file.SetPath(empty);
                   QApplication::processEvents();
                 },
                 {},
                 {}});
    shown = static_cast<size_t>(list->model()->rowCount());
    Unload(form);
  }
  const double bare = Median(ms[0]), fill = Median(ms[1]), names = Median(ms[2]), blind = Median(ms[3]);
  double load[3] = {};
  getloadavg(load, 3);

  std::printf("entries: %zu read, %zu in the list, %zu sorted bare; load average %.2f (%d rounds)\n", listed, shown,
              sorted, load[0], rounds);
  std::printf("(a) bare read, readdir + fstatat each:  %8.2f ms (median)\n", bare);
  std::printf("(b) FileListBox::SetPath + Qt view:    %8.2f ms\n", fill);
  std::printf("    of which LinuxFiles::FileNames:     %8.2f ms\n", names);
  std::printf("(c) bare readdir + strcasecmp sort:     %8.2f ms\n", blind);
  std::printf("ratio (b)/(a): %s  (target <= 2.00: %s)\n", RatioText(ms[1], ms[0]).c_str(),
              fill <= 2 * bare ? "met" : "MISSED");
  std::printf("ratio FileNames/(c): %s  (target <= 1.00: %s)\n", RatioText(ms[2], ms[3]).c_str(),
              names <= blind ? "met" : "MISSED");
  std::filesystem::remove_all(root);
  return 0;
}
