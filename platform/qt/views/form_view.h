#pragma once
// The view of a form: a top-level window whose client area, below the menu bar, is exactly the
// form's ScaleWidth x ScaleHeight twips and holds a view of every control. The window reports its
// frame (through its WindowPlacement), first show, state changes and each time its exposure turns on
// (the form's Paint) to the form; the close box asks the form to unload.
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <map>
#include <vector>

#include "platform/form.h"

namespace kestrel::platform::qtview {

class ControlView;
class MenuBarView;
class WindowPlacement;

// The window flags of a form: a title bar unless it has neither caption nor control box; a system
// menu and a close box with the control box, minimise and maximise boxes only when asked for; a
// tool window for border style 4 or a form kept out of the taskbar.
Qt::WindowFlags WindowFlagsFor(const Form& form);

// The client area: where the controls stand. Clicks on it go to the form.
class ClientArea : public QWidget {
  Q_OBJECT

 public:
  ClientArea(Form& form, QWidget* parent) : QWidget(parent), form_(form) {}
  bool detached = false;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  Form& form_;
};

class FormView : public QWidget {
  Q_OBJECT

 public:
  explicit FormView(Form& form);
  ~FormView() override;

  Form& Model() const { return form_; }
  QWidget* Client() const { return client_; }
  // The view of a control of this form, or null.
  ControlView* ViewOf(const Control& control) const;
  QWidget* WidgetOf(const Control& control) const;

  // Runs a nested event loop until QuitModalLoop (the form hidden or unloaded, or the program ending).
  void RunModalLoop();
  void QuitModalLoop();
  bool InModalLoop() const { return modalLoop_ != nullptr; }

  // Places the window so its centre is that of owner (or of the screen when owner is null).
  void CenterOver(const QWidget* owner);

  // Stops every call into the models (before the form's view goes away).
  void Detach();
  bool Detached() const { return detached_; }
  // Like Detach, for a form whose models are already gone (the program's end): nothing is touched.
  void Abandon();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildControls();
  // Makes the view of a control, above those made before it.
  ControlView* Materialize(Control& c);
  void ApplyForm(Aspect a);
  void ReportFrame();
  // Raises the form's Paint when the window's exposure turns on.
  void WindowExposed();

  Form& form_;
  ClientArea* client_;
  MenuBarView* menuBar_ = nullptr;
  std::vector<ControlView*> views_;
  std::vector<Control*> unbuilt_;  // hidden controls without an area: no widget yet
  std::map<const Control*, ControlView*> viewOf_;
  QEventLoop* modalLoop_ = nullptr;
  WindowPlacement* placement_;
  bool shownOnce_ = false;
  bool detached_ = false;
  QPointer<QWindow> exposeWatched_;  // the window whose exposure raises the form's Paint
  bool exposed_ = false;             // whether exposeWatched_ was exposed at its last notification
  bool painting_ = false;
};

// The view of one control, placed in parent (the client area or its frame's widget).
ControlView* MakeControlView(Control& control, QWidget* parent);

}  // namespace kestrel::platform::qtview
