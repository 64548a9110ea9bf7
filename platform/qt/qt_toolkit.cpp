#include "platform/qt/qt_toolkit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWhatsThis>
#include <cstdio>

#include "platform/form.h"
#include "platform/menu.h"
#include "platform/message_box_roles.h"
#include "platform/qt/instance_windows.h"
#include "platform/qt/views/file_drop.h"
#include "platform/qt/views/form_view.h"
#include "platform/qt/views/input_box.h"
#include "platform/qt/views/menu_views.h"
#include "platform/qt/views/message_box.h"
#include "platform/qt/views/program_style.h"
#include "platform/qt/views/widget_style.h"

namespace kestrel::platform {

using qtview::FormView;

QtToolkit::QtToolkit() {
  qtview::UseProgramStyle();
  // The program decides when it ends (its last form unloaded, or EndProgram): closing the last
  // visible window, such as a box shown while the main window is hidden, must not end it.
  QApplication::setQuitOnLastWindowClosed(false);
  // Menu bars stay in their windows: a form's size is its menu bar plus its client area, and a
  // desktop-wide menu would change it. (Asking the desktop for one also connects to the session
  // bus, or tries to start one, before the first window can be shown.)
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
}

QtToolkit::~QtToolkit() {
  // At the program's end the forms may be gone before the toolkit: their windows go without
  // touching them.
  for (auto& [form, view] : views_) {
    view->Abandon();
    delete view;
  }
  if (overrideHeld_) QApplication::restoreOverrideCursor();
}

FormView* QtToolkit::ViewOf(const Form& form) const {
  auto it = views_.find(&form);
  return it == views_.end() ? nullptr : it->second;
}

QWidget* QtToolkit::WindowOf(const Form& form) const { return ViewOf(form); }

QWidget* QtToolkit::MainWindow() const { return mainForm_ ? ViewOf(*mainForm_) : nullptr; }

QWidget* QtToolkit::BoxParent() const {
  QWidget* parent = QApplication::activeWindow();
  if (!parent) {
    QWidget* main = MainWindow();
    if (main && main->isVisible()) parent = main;
  }
  return parent;
}

template <class F>
auto QtToolkit::WithArrowPointer(F&& runBox) {
  // The hourglass would hide that the box waits for the user: the one override shows the arrow
  // while the box is open.
  if (overrideHeld_) QApplication::changeOverrideCursor(Qt::ArrowCursor);
  auto answer = runBox();
  Qt::CursorShape shape;
  if (overrideHeld_ && qtview::PointerShape(pointer_, shape)) QApplication::changeOverrideCursor(shape);
  return answer;
}

int QtToolkit::MsgBox(const std::string& prompt, int style, const std::string& title) {
  if (loopLeft_ || !QGuiApplication::primaryScreen()) {
    const std::string line = qtview::UnshownBoxLine(QCoreApplication::applicationName().toStdString(), title, prompt);
    std::fprintf(stderr, "%s\n", line.c_str());
    const BoxRoles roles = RolesOf(style);
    return roles.cancelAnswer != 0 ? roles.cancelAnswer : roles.defaultAnswer;
  }
  // While the program ends its windows are hidden: the box then stands on its own.
  QWidget* parent = BoxParent();
  return WithArrowPointer([&] { return qtview::RunMessageBox(prompt, style, title, parent); });
}

std::string QtToolkit::InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  if (ending_) return {};
  QWidget* parent = BoxParent();
  return WithArrowPointer([&] { return qtview::RunInputBox(prompt, title, defaultText, parent); });
}

void QtToolkit::Beep() { QApplication::beep(); }

void QtToolkit::SetMousePointer(int pointer) {
  pointer_ = pointer;
  Qt::CursorShape shape;
  if (!qtview::PointerShape(pointer, shape)) {
    if (overrideHeld_) QApplication::restoreOverrideCursor();
    overrideHeld_ = false;
    return;
  }
  if (overrideHeld_)
    QApplication::changeOverrideCursor(shape);
  else
    QApplication::setOverrideCursor(shape);
  overrideHeld_ = true;
}

void QtToolkit::ShowForm(Form& form, bool modal) {
  if (ending_) return;
  FormView* view = ViewOf(form);
  const bool fresh = view == nullptr;
  if (fresh) {
    view = new FormView(form);
    views_[&form] = view;
    if (form.OLEDragDrop) qtview::AcceptFileDrops(*view, form);
    if (!mainForm_) mainForm_ = &form;
  }
  const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
  if (view->windowModality() != modality) {
    if (view->isVisible()) view->hide();  // modality takes effect when the window is shown
    view->setWindowModality(modality);
  }
  if (fresh && form.CenterOnOwner) view->CenterOver(&form == mainForm_ ? nullptr : MainWindow());
  view->show();
  view->raise();
  view->activateWindow();
  if (!modal || view->InModalLoop()) return;
  QPointer<FormView> alive(view);
  view->RunModalLoop();
  if (alive && !alive->Detached()) alive->setWindowModality(Qt::NonModal);
}

void QtToolkit::HideForm(Form& form) {
  FormView* view = ViewOf(form);
  if (!view) return;
  view->hide();
  view->QuitModalLoop();
}

void QtToolkit::DestroyForm(Form& form) {
  FormView* view = ViewOf(form);
  if (!view) return;
  views_.erase(&form);
  if (mainForm_ == &form) mainForm_ = nullptr;
  view->Detach();
  view->hide();
  view->QuitModalLoop();
  // The view may be running one of its own handlers (the close box, a button): delete it later.
  view->deleteLater();
  if (views_.empty()) LeaveEventLoop();  // the last window gone
}

void QtToolkit::LeaveEventLoop() {
  if (QThread::currentThread()->loopLevel() == 0) return;
  loopLeft_ = true;
  QCoreApplication::exit(0);
}

void QtToolkit::PopupMenu(Form& form, Menu& menu) {
  if (ending_) return;
  qtview::RunPopupMenu(menu, ViewOf(form), qtview::MenuFont(form.WindowFont));
}

void QtToolkit::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(
      qApp, [this, task = std::move(task)] {
        if (!ending_) task();
      },
      Qt::QueuedConnection);
}

void QtToolkit::BringToFront(Form& form) {
  FormView* view = ViewOf(form);
  if (!view || !view->isVisible()) return;
  view->raise();
  view->activateWindow();
}

void QtToolkit::BringBackModalWindow(Form& form) {
  FormView* view = ViewOf(form);
  if (ending_ || !view || !QApplication::activeModalWidget()) return;
  ActivateForHandOver(view);
}

void QtToolkit::WhatsThisMode(Form&) {
  if (!ending_) QWhatsThis::enterWhatsThisMode();
}

void QtToolkit::EndProgram() {
  ending_ = true;
  for (auto& [form, view] : views_) {
    view->hide();
    view->QuitModalLoop();
  }
  LeaveEventLoop();
}

}  // namespace kestrel::platform
