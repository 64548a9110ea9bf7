/*
 * Lets a form's window take a file or folder dragged onto it. An event filter on the view answers
 * drag moves and the drop with the same test, so the pointer promises only what a drop at that
 * moment would accept. An accepted drop is reduced to one path, which reaches the form later from
 * the event loop.
 */
#include "platform/qt/views/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include "platform/form.h"
#include "platform/qt/views/form_view.h"

namespace kestrel::platform::qtview {

QString DroppedPath(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    // Unusable entries are passed over, not fatal: a web link followed by an existing file yields
    // the file.
    if (!url.isLocalFile()) continue;
    const QFileInfo info(url.toLocalFile());
    if (!info.exists()) continue;
    QString path = info.absoluteFilePath();
    // The root folder already ends in a slash and gets no second one.
    if (info.isDir() && !path.endsWith('/')) path += '/';
    return path;
  }
  return {};
}

namespace {

class FileDropFilter : public QObject {
 public:
  FileDropFilter(FormView& view, Form& form) : QObject(&view), view_(&view), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != view_ || view_->Detached()) return false;
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // Qt derives the drag enter and move events from QDropEvent, so one cast serves both.
        auto* drag = static_cast<QDropEvent*>(e);
        if (Takes(*drag)) {
          drag->setDropAction(Qt::CopyAction);
          drag->accept();
        } else {
          drag->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(e);
        if (!Takes(*drop)) {
          drop->ignore();
          return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The handler may show a box: not while the file manager waits for the drop to finish.
        QTimer::singleShot(0, view_, [view = view_, &form = form_, path = DroppedPath(drop->mimeData()->urls())] {
          // The path was worked out during the drop, while its data was still there. The view is
          // checked again because the form may have closed in between.
          if (view && !view->Detached()) form.UserDrop(path.toStdString());
        });
        return true;
      }
      default: return false;
    }
  }

 private:
  static bool Takes(const QDropEvent& e) {
    return (e.possibleActions() & Qt::CopyAction) && e.mimeData() && e.mimeData()->hasUrls() &&
           !DroppedPath(e.mimeData()->urls()).isEmpty();
  }

  QPointer<FormView> view_;
  Form& form_;
};

}  // namespace

void AcceptFileDrops(FormView& view, Form& form) {
  view.setAcceptDrops(true);
  view.installEventFilter(new FileDropFilter(view, form));
}

}  // namespace kestrel::platform::qtview
