// What the start-up benchmarks share: a private Xvfb, one timed start of a program in fresh folders,
// and the median. Failures are thrown as std::runtime_error; the callers print them and exit.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace startup {

// Xvfb without a window manager on a display it chooses (-displayfd), with DISPLAY set to it and a
// connection that receives the root window's MapNotify events. The destructor closes the connection
// and stops the server. While one exists, SIGINT, SIGTERM and SIGHUP make TimeOneStart throw, so that
// the callers unwind and the server is stopped on that way out too.
class PrivateXvfb {
 public:
  PrivateXvfb();  // throws when the server does not start within 15 s or cannot be reached
  ~PrivateXvfb();
  PrivateXvfb(const PrivateXvfb&) = delete;
  PrivateXvfb& operator=(const PrivateXvfb&) = delete;

  Display* display() const { return display_; }

 private:
  void Stop();

  pid_t pid_ = -1;
  Display* display_ = nullptr;
};

// A program to start: its arguments (the first an absolute path) and environment settings of its own,
// applied after the fresh folders' settings.
struct Command {
  std::vector<std::string> arguments;
  std::vector<std::pair<std::string, std::string>> environment;
};

// The absolute path of an existing program (each start runs in a folder of its own); throws
// "no program <program>" when there is none.
std::string AbsoluteProgram(const std::string& program);

// One start of the command in fresh HOME, XDG and current folders, its output to /dev/null; returns
// the milliseconds from just before fork() to the MapNotify of the first top-level window, or nothing
// when none came within 30 s. The program is then ended with SIGTERM and its folders are removed.
std::optional<double> TimeOneStart(Display* display, const Command& command);

double Median(std::vector<double> values);  // values must not be empty
// The p-quantile, interpolated between the two nearest values (0.5: the median); values not empty.
double Quantile(std::vector<double> values, double p);

// A private session bus (dbus-daemon --session) for the starts made while it exists: the constructor
// sets DBUS_SESSION_BUS_ADDRESS to it, the destructor stops it and unsets the variable. Throws when
// the daemon does not start.
class PrivateSessionBus {
 public:
  PrivateSessionBus();
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

 private:
  pid_t pid_ = -1;
};

}  // namespace startup
