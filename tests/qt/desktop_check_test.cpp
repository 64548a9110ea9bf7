// The line a start without a usable display prints, for each platform choice and display setting,
// and where the user's choice of platform is read from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/desktop_check.h"

namespace kestrel::platform {
namespace {

const std::string kNeeds = "Kestrel needs a graphical desktop, but ";

TEST(DesktopCheck, TheLineNamesTheVariablesThePlatformReads) {
  struct Case {
    const char* platform;
    const char* display;
    const char* wayland;
    std::string line;  // empty: the failure is not about a display
  };
  const Case cases[] = {
      // Qt's own choice reads both variables.
      {"", nullptr, nullptr, kNeeds + "neither DISPLAY nor WAYLAND_DISPLAY is set."},
      {"", "", "", kNeeds + "neither DISPLAY nor WAYLAND_DISPLAY is set."},
      {"", ":77", nullptr, kNeeds + "the display \":77\" named by DISPLAY cannot be opened."},
      {"", nullptr, "wayland-9", kNeeds + "the display \"wayland-9\" named by WAYLAND_DISPLAY cannot be opened."},
      {"", ":77", "wayland-9",
       kNeeds + "neither the display \":77\" named by DISPLAY nor the display \"wayland-9\" named by "
                "WAYLAND_DISPLAY can be opened."},
      // A chosen platform reads its own variable, set or not.
      {"xcb", nullptr, "wayland-9", kNeeds + "DISPLAY is not set."},
      {"xcb", "localhost:10.0", nullptr, kNeeds + "the display \"localhost:10.0\" named by DISPLAY cannot be opened."},
      {"xcb:nograb", ":1", nullptr, kNeeds + "the display \":1\" named by DISPLAY cannot be opened."},
      {"wayland", ":1", nullptr, kNeeds + "WAYLAND_DISPLAY is not set."},
      {"wayland-egl", nullptr, "w", kNeeds + "the display \"w\" named by WAYLAND_DISPLAY cannot be opened."},
      {"wayland;xcb", ":1", nullptr,
       kNeeds + "the display \":1\" named by DISPLAY cannot be opened, and WAYLAND_DISPLAY is not set."},
      // Platforms that need no display: their failures are Qt's to tell.
      {"offscreen", nullptr, nullptr, ""},
      {"vnc:size=800x600", nullptr, nullptr, ""},
      {"xcb;minimal", nullptr, nullptr, ""},
      {"no-such-platform", ":1", nullptr, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NoDesktopMessage(c.platform, c.display, c.wayland), c.line)
        << "platform '" << c.platform << "', DISPLAY " << (c.display ? c.display : "unset") << ", WAYLAND_DISPLAY "
        << (c.wayland ? c.wayland : "unset");
}

TEST(DesktopCheck, TheCommandLineChoiceComesBeforeTheEnvironments) {
  struct Case {
    std::vector<const char*> arguments;
    const char* environment;
    std::string chosen;
  };
  const Case cases[] = {
      {{"kestrel"}, nullptr, ""},
      {{"kestrel"}, "offscreen", "offscreen"},
      {{"kestrel", "-platform", "xcb"}, "offscreen", "xcb"},
      {{"kestrel", "--platform", "wayland"}, nullptr, "wayland"},
      {{"kestrel", "-platform"}, "offscreen", "offscreen"},  // no value: Qt ignores it too
      {{"kestrel", "platform", "xcb"}, nullptr, ""},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const char* a : c.arguments) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(ChosenPlatform(static_cast<int>(argv.size()), argv.data(), c.environment), c.chosen)
        << c.arguments.size() << " arguments, environment " << (c.environment ? c.environment : "unset");
  }
}

// X11 through XWayland on a Wayland desktop that names an X display; the user's choice stands.
TEST(DesktopCheck, AWaylandDesktopWithAnXDisplayGetsX11First) {
  struct Case {
    std::string chosen;
    const char *display, *wayland;
    std::string platform;
  };
  const Case cases[] = {
      {"", ":0", "wayland-0", "xcb;wayland"},
      {"", nullptr, "wayland-0", ""},  // Wayland alone: Qt's choice
      {"", "", "wayland-0", ""},
      {"", ":0", nullptr, ""},  // X11 alone: Qt chooses it anyway
      {"wayland", ":0", "wayland-0", ""},
      {"offscreen", ":0", "wayland-0", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowPlatformFor(c.chosen, c.display, c.wayland), c.platform)
        << "'" << c.chosen << "' " << (c.display ? c.display : "unset") << " " << (c.wayland ? c.wayland : "unset");
}

}  // namespace
}  // namespace kestrel::platform
