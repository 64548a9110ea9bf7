#pragma once
// The end of the session reaching the program: SIGTERM (a logout, systemd, kill), SIGHUP (the
// terminal or the session gone) and SIGINT (Ctrl+C) each ask, on the user-interface thread, for the
// program's normal end: the window closes as by its close box, so its place is written and the
// tray icon removed. A second such signal ends the process at once, by that signal. A session
// manager's quit (the X session protocol) reaches Qt, which closes the shown windows and ends the
// event loop; as it ends, the normal end is asked for too (for a window hidden in the tray), and
// it is asked for again from the event loop that runs next (for a quit that ended only a box's).
// end must do nothing when the program has ended already.
// Make it after the QApplication; the handlers stay until it is destroyed.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace kestrel::platform {

class EndOnSignals : public QObject {
  Q_OBJECT

 public:
  explicit EndOnSignals(std::function<void()> end);
  ~EndOnSignals() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> end_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kestrel::platform
