// The other copy of the program in the process-service tests. Reports go, one line each, to the log
// file named first, written through before anything else happens, so a test can read them at once.
//
//   qt_services_peer <log> first <app> [--modal-on-enter] <title>...
//     Becomes the first copy (reports "PREV" and exits 3 if another runs) and shows a window per title
//     ("hidden:<title>": made but not shown), each with a focused control that reports
//     "PRESS <title> <key>" and "RELEASE <title> <key>"; reports "ACTIVE <title>" when one is
//     activated and "READY" once all are shown. With --modal-on-enter, Enter opens a modal message box
//     ("MODAL OPEN", then "MODAL CLOSED" when it closes). A later copy's path to open is reported as
//     "OPENED <path>". Ends when its standard input closes.
//   qt_services_peer <log> second <app> <title>
//     As a later copy: reports "PREV <0|1>", "ACTIVATE <0|1>", sends Enter, reports "ENTERED".
//   qt_services_peer <log> save <section> <key> <value>
//     Saves the setting for application "Kestrel": reports "SAVED", or "ERROR <number>" and exits 1.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_instance.h"
#include "platform/qt/qt_settings.h"
#include "platform/run_time_error.h"

namespace {

int logFd = -1;

void Report(const QString& line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  if (logFd >= 0 && write(logFd, bytes.constData(), static_cast<size_t>(bytes.size())) < 0) _exit(4);
}

QString KeyName(int key) { return key == Qt::Key_Return ? "Return" : QString::number(key); }

class Recorder : public QWidget {
 public:
  Recorder(QString title, bool modalOnEnter, QWidget* parent)
      : QWidget(parent), title_(std::move(title)), modalOnEnter_(modalOnEnter) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(120, 40);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    Report("PRESS " + title_ + " " + KeyName(e->key()));
    if (modalOnEnter_ && e->key() == Qt::Key_Return) {
      Report("MODAL OPEN");
      QMessageBox::information(window(), "Box", "Opened by Enter");
      Report("MODAL CLOSED");
    }
  }
  void keyReleaseEvent(QKeyEvent* e) override { Report("RELEASE " + title_ + " " + KeyName(e->key())); }

 private:
  QString title_;
  bool modalOnEnter_;
};

class Window : public QWidget {
 public:
  Window(const QString& title, bool modalOnEnter) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* recorder = new Recorder(title, modalOnEnter, this);
    layout->addWidget(recorder);
    recorder->setFocus();
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowActivate) Report("ACTIVE " + windowTitle());
    return QWidget::event(e);
  }
};

int First(int argc, char** argv, const std::string& app, std::vector<std::string> args) {
  QApplication qapp(argc, argv);
  kestrel::platform::QtInstance instance(app);
  if (instance.PrevInstance()) {
    Report("PREV");
    return 3;
  }
  instance.SetOpenHandler([](const std::string& path) { Report("OPENED " + QString::fromStdString(path)); });
  bool modal = !args.empty() && args.front() == "--modal-on-enter";
  if (modal) args.erase(args.begin());
  std::vector<std::unique_ptr<Window>> windows;
  for (const std::string& a : args) {
    const bool hidden = a.starts_with("hidden:");
    windows.push_back(std::make_unique<Window>(QString::fromStdString(hidden ? a.substr(7) : a), modal));
    if (!hidden) windows.back()->show();
  }
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buf[256];
    if (read(STDIN_FILENO, buf, sizeof buf) <= 0) {
      input.setEnabled(false);
      QCoreApplication::exit(0);  // ends a modal box's loop too
    }
  });
  Report("READY");
  return QApplication::exec();
}

int Second(int argc, char** argv, const std::string& app, const std::string& title) {
  QApplication qapp(argc, argv);
  kestrel::platform::QtInstance instance(app, std::chrono::seconds(5));
  Report(QString("PREV ") + (instance.PrevInstance() ? "1" : "0"));
  Report(QString("ACTIVATE ") + (instance.AppActivate(title) ? "1" : "0"));
  instance.SendEnter();
  Report("ENTERED");
  return 0;
}

int Save(const std::string& section, const std::string& key, const std::string& value) {
  try {
    kestrel::platform::QtSettingsStore().SaveSetting("Kestrel", section, key, value);
    Report("SAVED");
    return 0;
  } catch (const kestrel::platform::RunTimeError& e) {
    Report("ERROR " + QString::number(e.Number()));
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  logFd = open(argv[1], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (logFd < 0) return 2;
  const std::string mode = argv[2];
  std::vector<std::string> args(argv + 3, argv + argc);
  if (mode == "first" && !args.empty()) {
    std::string app = args.front();
    args.erase(args.begin());
    return First(argc, argv, app, args);
  }
  if (mode == "second" && args.size() == 2) return Second(argc, argv, args[0], args[1]);
  if (mode == "save" && args.size() == 3) return Save(args[0], args[1], args[2]);
  return 2;
}
