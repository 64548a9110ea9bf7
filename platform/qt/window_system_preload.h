#pragma once
// Loads Qt's X11 window-system plugin at the very start of the program, before the start-up threads
// exist. Qt loads it first thing in the application object; loading libraries is several times
// slower while another thread of the process runs, so it is done before the font thread starts.
#include <string>

namespace kestrel::platform {

// What decides the window-system plugin Qt will load.
struct WindowSystemEnvironment {
  std::string qpaPlatform;  // QT_QPA_PLATFORM
  std::string sessionType;  // XDG_SESSION_TYPE
  std::string display;      // DISPLAY
  std::string pluginPath;   // QT_PLUGIN_PATH
};

// True when Qt will surely pick its X11 plugin from its own plugin folder: no other platform asked
// for (a list asks for its first entry), no Wayland session, an X display named, no plugin folder
// of the user's own. When false, nothing is loaded ahead and Qt finds its plugin as always.
bool PreloadsXcbPlugin(const WindowSystemEnvironment& environment);

// Loads the X11 plugin from Qt's plugin folder when PreloadsXcbPlugin holds for the process's
// environment. Call it first in main(). A plugin that cannot be loaded is left to Qt to report.
void PreloadWindowSystemPlugin();

}  // namespace kestrel::platform
