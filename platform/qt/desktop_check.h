#pragma once
// A start without a usable display says so in one line and ends with status 1, instead of Qt's abort
// with its advice to reinstall the program.
#include <string>

namespace kestrel::platform {

// The platform the user chose: the value after -platform (or --platform) on the command line, which
// Qt reads, else qpaPlatform (QT_QPA_PLATFORM, may be null); empty when none was chosen.
std::string ChosenPlatform(int argc, char** argv, const char* qpaPlatform);

// The platform the program asks Qt for when the user chose none: on a Wayland desktop that also
// names an X display (XWayland), X11 first and Wayland only when X11 cannot be opened ("xcb;wayland"):
// under X11 a window may place itself, the dialogs and the About window stand centred on their
// owner and the hand-over may activate the running copy. Empty (Qt's own choice) otherwise.
std::string WindowPlatformFor(const std::string& chosen, const char* display, const char* waylandDisplay);

// The line telling that the program needs a graphical desktop, for a start whose platform (chosen,
// or Qt's own choice when empty) could not be opened: it names each display variable that platform
// reads (DISPLAY for xcb, WAYLAND_DISPLAY for wayland; for Qt's own choice both, or those set) and
// its value.
// Empty when the chosen platform needs no display (offscreen, vnc, ...): that failure stays Qt's.
std::string NoDesktopMessage(const std::string& platform, const char* display, const char* waylandDisplay);

// Held from just before the QApplication is made until just after. It asks Qt for the platform of
// WindowPlatformFor (through QT_QPA_PLATFORM while it holds, so that programs started later do not
// inherit the choice). Should Qt fail to open its
// platform meanwhile, the process writes NoDesktopMessage to stderr in place of Qt's messages and
// ends with status 1 (a failure for a platform that needs no display is left to Qt). Anything else
// Qt logs meanwhile is passed on, in order, once the guard ends.
class DesktopGuard {
 public:
  DesktopGuard(int argc, char** argv);
  ~DesktopGuard();
  DesktopGuard(const DesktopGuard&) = delete;
  DesktopGuard& operator=(const DesktopGuard&) = delete;
};

}  // namespace kestrel::platform
