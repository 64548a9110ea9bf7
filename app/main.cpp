// Kestrel: installs the real services and starts the main window.
#include <QApplication>
#include <optional>

#include "fileops/compress_report.h"
#include "help/help_file.h"
#include "platform/linux/linux_drives.h"
#include "platform/linux/linux_file_operation.h"
#include "platform/linux/linux_files.h"
#include "platform/linux/linux_shell.h"
#include "platform/linux/linux_short_paths.h"
#include "platform/qt/desktop_check.h"
#include "platform/qt/font_warmup.h"
#include "platform/qt/help/qt_help.h"
#include "platform/qt/qt_instance.h"
#include "platform/qt/qt_links.h"
#include "platform/qt/qt_settings.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/qt_tray.h"
#include "platform/services.h"
#include "shell/frmMain.h"

int main(int argc, char** argv) {
  // First of all: the font configuration it loads becomes fontconfig's current one, so nothing may
  // use fontconfig before it is done. Qt's application object does not; the program waits for it
  // before its own first use of fonts.
  kestrel::platform::FontWarmup fonts;
  std::optional<kestrel::platform::DesktopGuard> desktop(std::in_place, argc, argv);
  QApplication app(argc, argv);  // the program reads no command line of its own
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
  services.app.HelpFile = kestrel::HelpFileFromSettings();
  // A compression that fails in the background is shown once the event loop is free for a box.
  instance.OnReport(
      [&toolkit](const std::string& report) { toolkit.Post([report] { kestrel::ShowCompressReport(report); }); });

  kestrel::frmMain mainWindow;
  mainWindow.Show();
  if (toolkit.Ending() || !mainWindow.IsLoaded()) return 0;
  return QApplication::exec();
}
