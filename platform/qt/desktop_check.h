#pragma once
// A start without a usable display says so in one line and ends with status 1, instead of Qt's abort
// with its advice to reinstall the program.
#include <string>

namespace kestrel::platform {

// The platform the user chose: the value after -platform (or --platform) on the command line, which
// Qt reads, else qpaPlatform (QT_QPA_PLATFORM, may be null); empty when none was chosen.
std::string ChosenPlatform(int argc, char** argv, const char* qpaPlatform);

// The line telling that the program needs a graphical desktop, for a start whose platform (chosen,
// or Qt's own choice when empty) could not be opened: it names each display variable that platform
// reads (DISPLAY for xcb, WAYLAND_DISPLAY for wayland; for Qt's own choice both, or those set) and
// its value.
// Empty when the chosen platform needs no display (offscreen, vnc, ...): that failure stays Qt's.
std::string NoDesktopMessage(const std::string& platform, const char* display, const char* waylandDisplay);

// Held from just before the QApplication is made until just after. Should Qt fail to open its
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
