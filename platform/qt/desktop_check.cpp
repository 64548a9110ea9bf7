#include "platform/qt/desktop_check.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace kestrel::platform {

namespace {

struct DisplayVariable {
  const char* name;
  const char* value;
};

bool IsSet(const char* value) { return value && *value; }

// The display variables the platforms of a list read ("wayland;xcb", each name may carry ":options"),
// or nothing when one of them needs no display.
std::vector<DisplayVariable> VariablesOf(const std::string& platforms, const char* display, const char* wayland) {
  std::vector<DisplayVariable> variables;
  auto add = [&](DisplayVariable v) {
    for (const DisplayVariable& known : variables)
      if (std::strcmp(known.name, v.name) == 0) return;
    variables.push_back(v);
  };
  size_t start = 0;
  while (start <= platforms.size()) {
    size_t end = platforms.find(';', start);
    if (end == std::string::npos) end = platforms.size();
    const std::string entry = platforms.substr(start, end - start);
    const std::string name = entry.substr(0, entry.find(':'));
    if (name == "xcb") {
      add({"DISPLAY", display});
    } else if (name.rfind("wayland", 0) == 0) {
      add({"WAYLAND_DISPLAY", wayland});
    } else if (!name.empty()) {
      return {};
    }
    start = end + 1;
  }
  return variables;
}

std::string Named(const DisplayVariable& v) { return std::string("the display \"") + v.value + "\" named by " + v.name; }

}  // namespace

std::string ChosenPlatform(int argc, char** argv, const char* qpaPlatform) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return argv[i + 1];
  return qpaPlatform ? qpaPlatform : "";
}

std::string WindowPlatformFor(const std::string& chosen, const char* display, const char* waylandDisplay) {
  return chosen.empty() && IsSet(display) && IsSet(waylandDisplay) ? "xcb;wayland" : "";
}

std::string NoDesktopMessage(const std::string& platform, const char* display, const char* waylandDisplay) {
  // Left to itself, Qt tries Wayland where WAYLAND_DISPLAY is set, and X11.
  const std::vector<DisplayVariable> variables =
      platform.empty() ? std::vector<DisplayVariable>{{"DISPLAY", display}, {"WAYLAND_DISPLAY", waylandDisplay}}
                       : VariablesOf(platform, display, waylandDisplay);
  if (variables.empty()) return {};
  std::vector<DisplayVariable> set, unset;
  for (const DisplayVariable& v : variables) (IsSet(v.value) ? set : unset).push_back(v);

  std::string why;
  if (set.empty()) {
    why = unset.size() == 1 ? std::string(unset[0].name) + " is not set"
                            : std::string("neither ") + unset[0].name + " nor " + unset[1].name + " is set";
  } else {
    why = set.size() == 1 ? Named(set[0]) + " cannot be opened"
                          : "neither " + Named(set[0]) + " nor " + Named(set[1]) + " can be opened";
    // A variable the user's own choice of platform reads is named even when unset.
    if (!platform.empty())
      for (const DisplayVariable& v : unset) why += std::string(", and ") + v.name + " is not set";
  }
  return "Kestrel needs a graphical desktop, but " + why + ".";
}

namespace {

// What Qt logs while the guard holds: passed on when it ends.
struct HeldMessage {
  QtMsgType type;
  std::string file, function, category;
  int line;
  QString text;
};

struct GuardState {
  QtMessageHandler previous = nullptr;
  std::string message;  // empty: a failure is left to Qt
  bool platformSet = false;  // QT_QPA_PLATFORM set by the guard, unset again when it ends
  std::vector<HeldMessage> held;
};
GuardState* guard = nullptr;

void PassOn(const HeldMessage& m) {
  const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                   m.function.empty() ? nullptr : m.function.c_str(),
                                   m.category.empty() ? nullptr : m.category.c_str());
  guard->previous(m.type, context, m.text);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg && !guard->message.empty()) {
    std::fprintf(stderr, "%s\n", guard->message.c_str());
    std::fflush(stderr);
    std::_Exit(1);  // the application object is half made: nothing is left to tidy
  }
  HeldMessage m{type, context.file ? context.file : "", context.function ? context.function : "",
                context.category ? context.category : "", context.line, text};
  if (type != QtFatalMsg) {
    guard->held.push_back(std::move(m));
    return;
  }
  for (const HeldMessage& earlier : guard->held) PassOn(earlier);
  guard->held.clear();
  PassOn(m);  // Qt aborts after it
}

}  // namespace

DesktopGuard::DesktopGuard(int argc, char** argv) {
  guard = new GuardState;
  std::string platform = ChosenPlatform(argc, argv, std::getenv("QT_QPA_PLATFORM"));
  if (platform.empty()) {
    platform = WindowPlatformFor(platform, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    guard->platformSet = !platform.empty() && setenv("QT_QPA_PLATFORM", platform.c_str(), 1) == 0;
  }
  guard->message = NoDesktopMessage(platform, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  guard->previous = qInstallMessageHandler(Hold);
}

DesktopGuard::~DesktopGuard() {
  qInstallMessageHandler(guard->previous);
  if (guard->platformSet) unsetenv("QT_QPA_PLATFORM");
  for (const HeldMessage& m : guard->held) PassOn(m);
  delete guard;
  guard = nullptr;
}

}  // namespace kestrel::platform
