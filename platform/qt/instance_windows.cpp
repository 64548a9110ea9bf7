#include "platform/qt/instance_windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kestrel::platform {

QWidget* FindTopLevelWindow(const QString& title) {
  QWidget* prefixMatch = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isWindow() || !w->isVisible()) continue;
    const QString t = w->windowTitle();
    if (t == title) return w;
    if (!prefixMatch && t.startsWith(title)) prefixMatch = w;
  }
  return prefixMatch;
}

void BringToFront(QWidget* window) {
  // A minimised window cannot come to the front: it is restored to the state it had before.
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}

void PostEnter(QWidget* window) {
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r"));
}

}  // namespace kestrel::platform
