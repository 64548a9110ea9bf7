#include "platform/qt/window_system_preload.h"

#include <dlfcn.h>

#include <QLibraryInfo>
#include <QString>
#include <cstdlib>

namespace kestrel::platform {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

bool PreloadsXcbPlugin(const WindowSystemEnvironment& environment) {
  if (environment.display.empty() || !environment.pluginPath.empty()) return false;
  if (environment.sessionType == "wayland") return false;
  const std::string& platform = environment.qpaPlatform;
  if (platform.empty()) return true;
  // "xcb", "xcb:options" or a list "xcb;..." whose first choice is X11.
  const std::string first = platform.substr(0, platform.find(';'));
  return first.substr(0, first.find(':')) == "xcb";
}

void PreloadWindowSystemPlugin() {
  const WindowSystemEnvironment environment{Env("QT_QPA_PLATFORM"), Env("XDG_SESSION_TYPE"), Env("DISPLAY"),
                                            Env("QT_PLUGIN_PATH")};
  if (!PreloadsXcbPlugin(environment)) return;
  const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
  // Kept loaded for the process: Qt's own load of the plugin then finds it in place.
  (void)dlopen(plugin.toLocal8Bit().constData(), RTLD_LAZY);
}

}  // namespace kestrel::platform
