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

namespace {
// Shows the window, restored when minimised (a hidden form through its form, so that the form knows
// it is visible again), and raises it.
void ShowAndRaise(QWidget* window) {
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  auto* form = qobject_cast<qtview::FormView*>(window);
  if (form && !form->isVisible() && !form->Detached()) form->Model().Show(0);
  window->show();
  window->raise();
}
}  // namespace

void BringToFront(QWidget* window) {
  ShowAndRaise(window);
  window->activateWindow();
}

QWidget* HandOverTarget(QWidget* window) {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return window ? window : QApplication::activeWindow();
}

void ActivateForHandOver(QWidget* window) {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == window) return BringToFront(window);
  // The window the modal one blocks comes back under it when it was away, but is neither raised
  // nor activated: asking for that would leave the toolkit's idea of the active window wrong once
  // the modal window has closed.
  if (window->isMinimized() || !window->isVisible()) ShowAndRaise(window);
  BringToFront(modal);
}

void PostEnter(QWidget* window) {
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r"));
}

}  // namespace kestrel::platform
