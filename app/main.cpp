// Kestrel: installs the real services and starts the main window.
#include <QApplication>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fileops/compress_report.h"
#include "help/help_file.h"
#include "platform/linux/linux_drives.h"
#include "platform/linux/linux_file_operation.h"
#include "platform/linux/linux_files.h"
#include "platform/linux/linux_shell.h"
#include "platform/linux/linux_short_paths.h"
#include "platform/linux/thread_probe.h"
#include "platform/qt/desktop_check.h"
#include "platform/qt/end_on_signals.h"
#include "platform/qt/font_warmup.h"
#include "platform/qt/help/qt_help.h"
#include "platform/qt/qt_folder_watcher.h"
#include "platform/qt/qt_instance.h"
#include "platform/qt/qt_links.h"
#include "platform/qt/qt_settings.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/qt_tray.h"
#include "platform/services.h"
#include "shell/command_line.h"
#include "shell/frmMain.h"

namespace {

// What the command line asks for, answered without a window or a running copy: the exit status;
// nothing when the program is to start, with startPath the file or folder it names (or empty).
std::optional<int> AnswerAlone(const kestrel::CommandLine& line, std::string& startPath) {
  using Action = kestrel::CommandLine::Action;
  switch (line.action) {
    case Action::Help: std::fputs(kestrel::UsageText().c_str(), stdout); return 0;
    case Action::Version: std::fputs(kestrel::VersionLine().c_str(), stdout); return 0;
    case Action::Refuse: std::fputs(kestrel::RefusalText(line.error).c_str(), stderr); return 2;
    case Action::Run: break;
  }
  if (line.path.empty()) return std::nullopt;
  std::string error;
  if (std::optional<std::string> path = kestrel::StartPath(line.path, error)) {
    startPath = *path;
    return std::nullopt;
  }
  std::fputs(kestrel::ProblemText(error).c_str(), stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const kestrel::CommandLine line = kestrel::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  std::string startPath;
  if (std::optional<int> status = AnswerAlone(line, startPath)) return *status;
  // The toolkit sees its own options only: a FILE named like one of them stays ours.
  std::vector<char*> toolkitArgs{argv[0]};
  for (const std::string& option : line.toolkit) toolkitArgs.push_back(const_cast<char*>(option.c_str()));
  toolkitArgs.push_back(nullptr);
  argc = static_cast<int>(toolkitArgs.size()) - 1;
  argv = toolkitArgs.data();
  if (!kestrel::platform::ThreadsAllowed()) {
    std::fprintf(stderr, "%s\n", kestrel::platform::ThreadsRefusedMessage().c_str());
    return 1;
  }

  // Before anything of the toolkit: the font configuration it loads becomes fontconfig's current one, so nothing may
  // use fontconfig before it is done. Qt's application object does not; the program waits for it
  // before its own first use of fonts.
  kestrel::platform::FontWarmup fonts;
  std::optional<kestrel::platform::DesktopGuard> desktop(std::in_place, argc, argv);
  QApplication app(argc, argv);
  desktop.reset();
  QApplication::setApplicationName("Kestrel");
  fonts.Wait();

  using namespace kestrel::platform;
  LinuxFiles files;
  LinuxDrives drives;
  LinuxShell shell;
  LinuxShortPaths shortPaths;
  QtSettingsStore settings;
  QtInstance instance;
  QtToolkit toolkit;
  QtTrayArea tray;
  LinuxFileOperation fileOperation;
  QtLinks links;
  QtHelp help;
  QtFolderWatcher folderWatcher;
  Services& services = Svc();
  services.files = &files;
  services.drives = &drives;
  services.settings = &settings;
  services.instance = &instance;
  services.shell = &shell;
  services.shortPaths = &shortPaths;
  services.toolkit = &toolkit;
  services.tray = &tray;
  services.fileOperation = &fileOperation;
  services.links = &links;
  services.help = &help;
  services.folderWatcher = &folderWatcher;
  services.app.HelpFile = kestrel::HelpFileFromSettings();
  services.app.StartPath = startPath;
  // A compression that fails in the background is shown once the event loop is free for a box.
  instance.OnReport(
      [&toolkit](const std::string& report) { toolkit.Post([report] { kestrel::ShowCompressReport(report); }); });

  kestrel::frmMain mainWindow;
  EndOnSignals endOnSignals([&mainWindow] { mainWindow.UserClose(); });
  mainWindow.Show();
  if (toolkit.Ending() || !mainWindow.IsLoaded()) return 0;
  return QApplication::exec();
}
