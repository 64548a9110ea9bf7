#include "platform/qt/qt_folder_watcher.h"

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>

namespace kestrel::platform {
namespace {

class QtFolderWatch : public FolderWatch {
 public:
  QtFolderWatch(const std::string& folder, std::function<void()> changed)
      : watcher_(new QFileSystemWatcher), timer_(new QTimer) {
    timer_->setSingleShot(true);
    timer_->setInterval(QtFolderWatcher::kGatherMs);
    QObject::connect(timer_, &QTimer::timeout, [changed = std::move(changed)] { changed(); });
    // The first change starts the gathering; later ones within it join the same callback.
    QObject::connect(watcher_, &QFileSystemWatcher::directoryChanged, timer_, [timer = timer_] {
      if (!timer->isActive()) timer->start();
    });
    watcher_->addPath(QString::fromStdString(folder));
  }
  ~QtFolderWatch() override {
    // The callback may be the one destroying this watch (a list that moves to another folder):
    // the objects go once it has returned, and nothing reaches it any more.
    watcher_->disconnect();
    timer_->stop();
    timer_->disconnect();
    watcher_->deleteLater();
    timer_->deleteLater();
  }

 private:
  QFileSystemWatcher* watcher_;
  QTimer* timer_;
};

}  // namespace

std::unique_ptr<FolderWatch> QtFolderWatcher::Watch(const std::string& folder, std::function<void()> changed) {
  return std::make_unique<QtFolderWatch>(folder, std::move(changed));
}

}  // namespace kestrel::platform
