#include "platform/qt/end_on_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <cerrno>

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

namespace kestrel::platform {
namespace {
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
int gPipe[2] = {-1, -1};
volatile sig_atomic_t gAsked = 0;

// Only async-signal-safe calls here: the first signal is written to the pipe for the event loop.
void OnSignal(int signo) {
  if (gAsked) {
    signal(signo, SIG_DFL);
    raise(signo);
    return;
  }
  gAsked = 1;
  const char c = static_cast<char>(signo);
  const int saved = errno;
  (void)!write(gPipe[1], &c, 1);
  errno = saved;
}
}  // namespace

EndOnSignals::EndOnSignals(std::function<void()> end) : end_(std::move(end)) {
  // Qt's end of the event loop (a session manager's "die" asks for it) closes only the windows
  // that are shown: a window hidden in the tray gets its normal end here.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
    if (end_) end_();
  });
  // A session manager's "die" reaching a box's own event loop (at start-up, before the program's
  // event loop runs) ends only that loop, and the start goes on: the end is asked for as by a
  // signal, for whichever event loop runs next.
  qApp->installEventFilter(this);
  gAsked = 0;
  if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the signals keep their default: ending
  notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char c;
    while (read(gPipe[0], &c, 1) == 1) {
    }
    if (end_) end_();
  });
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : kSignals) sigaction(s, &action, nullptr);
}

bool EndOnSignals::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp && event->type() == QEvent::Quit && gPipe[1] >= 0) {
    const char c = 0;
    (void)!write(gPipe[1], &c, 1);
  }
  return false;  // Qt's own handling goes on: the shown windows close, the event loops end
}

EndOnSignals::~EndOnSignals() {
  for (int s : kSignals) signal(s, SIG_DFL);
  delete notifier_;
  for (int& fd : gPipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

}  // namespace kestrel::platform
