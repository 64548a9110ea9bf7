// Times filling the file list with a folder of 100,000 empty files: (a) a bare read of the folder
// with a stat of each entry (opendir, readdir, fstatat), (b) FileListBox::SetPath on the folder with
// its Qt view shown (offscreen by default), the view's layout and repaint included. Prints both and
// their ratio; the target is (b) within twice (a). Also prints the files service's share of (b).
//
//   bench_filelist [count]      (QT_QPA_PLATFORM=offscreen unless set)
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

constexpr int kRuns = 7;

class FileForm : public Form {
 public:
  FileForm() : Form("frmBench", 4500, 3000) {}
  FileListBox file{*this, "File1", nullptr, 0, 0, 4500, 3000};
};

// The median of kRuns timings of f, in milliseconds.
double MedianMs(const std::function<void()>& f, const std::function<void()>& between = {}) {
  std::vector<double> ms;
  for (int i = 0; i < kRuns; ++i) {
    if (between) between();
    const auto t0 = Clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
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

  double bare = 0, fill = 0, names = 0;
  size_t listed = 0, shown = 0;
  {
    FileForm form;
    form.file.SetPath(empty);
    form.Show();
    auto* view = qobject_cast<kestrel::platform::qtview::FormView*>(toolkit.WindowOf(form));
    auto* list = qobject_cast<QListView*>(view->WidgetOf(form.file));
    QApplication::processEvents();

    ReadWithStats(big);  // both timings from a warm cache
    bare = MedianMs([&] { listed = ReadWithStats(big); });
    names = MedianMs([&] { files.FileNames(big); });
    fill = MedianMs(
        [&] {
          form.file.SetPath(big);
          list->doItemsLayout();
          list->viewport()->repaint();
          QApplication::processEvents();
        },
        [&] {
          form.file.SetPath(empty);
          QApplication::processEvents();
        });
    shown = static_cast<size_t>(list->model()->rowCount());
    Unload(form);
  }

  std::printf("entries: %zu read, %zu in the list\n", listed, shown);
  std::printf("(a) bare read, readdir + fstatat each: %8.2f ms (median of %d)\n", bare, kRuns);
  std::printf("(b) FileListBox::SetPath + Qt view:   %8.2f ms (median of %d)\n", fill, kRuns);
  std::printf("    of which LinuxFiles::FileNames:    %8.2f ms (median of %d)\n", names, kRuns);
  std::printf("ratio (b)/(a): %.2f  (target <= 2.00: %s)\n", fill / bare, fill <= 2 * bare ? "met" : "MISSED");
  std::filesystem::remove_all(root);
  return 0;
}
