#include "platform/qt/instance_windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/qt/views/form_view.h"

namespace kestrel::platform {

QWidget* FindTopLevelWindow(const QString& title) {
  QWidget* prefixMatch = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isWindow() || !w->isVisible()) continue;
    const QString t = w->windowTitle();
    if (t == title) return w;
    if (!prefixMatch && t.startsWith(title)) prefixMatch = w;
  }
  if (prefixMatch) return prefixMatch;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<qtview::FormView*>(w) && !w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

void BringToFront(QWidget* window) {
  // A minimised window cannot come to the front: it is restored to the state it had before.
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  // A hidden form is shown by its form, so that the form knows it is visible again.
  auto* form = qobject_cast<qtview::FormView*>(window);
  if (form && !form->isVisible() && !form->Detached()) form->Model().Show(0);
  window->show();
  window->raise();
  window->activateWindow();
}

QWidget* HandOverTarget(QWidget* window) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return window ? window : QApplication::activeWindow();
}

void ActivateForHandOver(QWidget* window) {
  BringToFront(window);
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != window) BringToFront(modal);
}

void PostEnter(QWidget* window) {
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r"));
}

}  // namespace kestrel::platform
