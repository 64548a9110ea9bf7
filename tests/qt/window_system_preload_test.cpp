// The X11 window-system plugin loaded ahead of Qt: only when Qt will surely load that plugin from its
// own folder, and then the very file Qt loads.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QLibraryInfo>
#include <QString>
#include <string>

#include "platform/qt/window_system_preload.h"

namespace kestrel::platform {
namespace {

TEST(WindowSystemPreloadTest, LoadsAheadOnlyWhenQtWillSurelyPickItsX11Plugin) {
  struct Case {
    WindowSystemEnvironment environment;
    bool preloads;
  } cases[] = {
      {{"", "", ":0", ""}, true},                      // Qt's default platform on an X display
      {{"", "x11", ":0", ""}, true},
      {{"xcb", "", ":1", ""}, true},
      {{"xcb:nograb", "", ":1", ""}, true},            // options after the name
      {{"xcb;wayland", "", ":0", ""}, true},           // a list: its first choice
      {{"wayland;xcb", "", ":0", ""}, false},
      {{"offscreen", "", ":0", ""}, false},
      {{"xcbfoo", "", ":0", ""}, false},               // another plugin whose name starts alike
      {{"", "wayland", ":0", ""}, false},              // Qt prefers Wayland in a Wayland session
      {{"", "", "", ""}, false},                       // no X display: the plugin would not start
      {{"", "", ":0", "/home/u/qtplugins"}, false},    // Qt may find another copy there first
  };
  for (const Case& c : cases) {
    const WindowSystemEnvironment& e = c.environment;
    EXPECT_EQ(PreloadsXcbPlugin(e), c.preloads)
        << "QT_QPA_PLATFORM=" << e.qpaPlatform << " XDG_SESSION_TYPE=" << e.sessionType
        << " DISPLAY=" << e.display << " QT_PLUGIN_PATH=" << e.pluginPath;
  }
}

TEST(WindowSystemPreloadTest, LoadsTheFileQtLoadsFromItsPluginFolder) {
  const std::string plugin =
      (QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so")).toStdString();
  ASSERT_EQ(dlopen(plugin.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr) << "loaded before the test";
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("DISPLAY", ":97", 1);  // only named: loading the plugin opens no connection
  unsetenv("XDG_SESSION_TYPE");
  unsetenv("QT_PLUGIN_PATH");
  PreloadWindowSystemPlugin();
  void* loaded = dlopen(plugin.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  EXPECT_NE(loaded, nullptr) << plugin << " was not loaded";
  if (loaded) dlclose(loaded);  // the reference RTLD_NOLOAD took
}

}  // namespace
}  // namespace kestrel::platform
