#include "platform/qt/views/form_view.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/browse_lists.h"
#include "platform/controls.h"
#include "platform/label_for.h"
#include "platform/qt/views/control_view.h"
#include "platform/qt/views/dir_list_view.h"
#include "platform/qt/views/drive_list_view.h"
#include "platform/qt/views/file_list_view.h"
#include "platform/qt/views/icons.h"
#include "platform/qt/views/input_views.h"
#include "platform/qt/views/menu_views.h"
#include "platform/qt/views/passive_views.h"
#include "platform/qt/views/view_units.h"
#include "platform/qt/views/widget_style.h"
#include "platform/qt/views/window_frame.h"
#include "platform/qt/views/window_placement.h"

namespace kestrel::platform::qtview {

Qt::WindowFlags WindowFlagsFor(const Form& form) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
  // No caption and no control box: no title bar, only the border.
  if (form.ControlBox || !form.Caption().empty()) flags |= Qt::WindowTitleHint;
  if (form.BorderStyle == border::FixedToolWindow || !form.ShowInTaskbar) flags |= Qt::Tool;
  if (form.ControlBox) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form.MinButton) flags |= Qt::WindowMinimizeButtonHint;
    if (form.MaxButton) flags |= Qt::WindowMaximizeButtonHint;
  }
  return flags;
}

ControlView* MakeControlView(Control& c, QWidget* parent) {
  switch (c.Kind()) {
    case ControlKind::Frame: return new FrameView(static_cast<Frame&>(c), parent);
    case ControlKind::Label: return new LabelView(static_cast<Label&>(c), parent);
    case ControlKind::TextBox: return new TextBoxView(static_cast<TextBox&>(c), parent);
    case ControlKind::ListBox: return new ListBoxView(static_cast<ListBox&>(c), parent);
    case ControlKind::CommandButton: return new ButtonView(static_cast<CommandButton&>(c), parent);
    case ControlKind::Image: return new ImageView(static_cast<Image&>(c), parent);
    case ControlKind::PictureBox: return new PictureBoxView(static_cast<PictureBox&>(c), parent);
    case ControlKind::Line: return new LineView(static_cast<Line&>(c), parent);
    case ControlKind::DriveListBox: return new DriveListView(static_cast<DriveListBox&>(c), parent);
    case ControlKind::DirListBox: return new DirListView(static_cast<DirListBox&>(c), parent);
    case ControlKind::FileListBox: return new FileListView(static_cast<FileListBox&>(c), parent);
  }
  return nullptr;
}

void ClientArea::mouseReleaseEvent(QMouseEvent* e) {
  if (!detached && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) form_.UserClick();
}

FormView::FormView(Form& form) : QWidget(nullptr, WindowFlagsFor(form)), form_(form) {
  placement_ = new WindowPlacement(*this, [this](float left, float top, float width, float height) {
    if (!detached_) form_.UserMoved(left, top, width, height);
  });
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFont(ToQFont(form.WindowFont));
  setWindowIcon(NamedIcon(form.Icon.empty() ? "app" : form.Icon));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // the window is exactly the menu bar + client area
  if (HasBarMenus(form.Menus())) {
    menuBar_ = new MenuBarView(form.Menus(), this, MenuFont(form.WindowFont));
    layout->setMenuBar(menuBar_->Bar());
  }
  client_ = new ClientArea(form, this);
  client_->setFixedSize(ToPixels(form.ScaleWidth()), ToPixels(form.ScaleHeight()));
  layout->addWidget(client_);

  BuildControls();
  AskWindowManager(*this, *client_, form);
  // Sized before its window exists: Qt then makes the window at its designed size and keeps asking
  // the window manager to put the frame, not the client area, where the form is placed.
  layout->activate();
  form_.SetObserver([this](Aspect a) {
    if (!detached_) ApplyForm(a);
  });
  ApplyForm(Aspect::Text);
  if ((form.Left() != 0 || form.Top() != 0) && !form.CenterOnOwner) ApplyForm(Aspect::Geometry);
}

FormView::~FormView() { Detach(); }

void FormView::BuildControls() {
  // In the form's order: a frame comes before what it holds, and each later widget is raised above
  // the earlier ones, so later controls draw on top where they overlap.
  // A hidden control without an area (a working field nobody sees) gets its widget only once it is
  // shown and given a size: the window comes up sooner without them.
  for (Control* c : form_.Controls()) {
    if (!c->Visible() && (c->Width() <= 0 || c->Height() <= 0)) {
      c->SetObserver([this, c](Aspect) {
        if (!detached_ && c->Visible() && c->Width() > 0 && c->Height() > 0) Materialize(*c)->Attach();
      });
      unbuilt_.push_back(c);
      continue;
    }
    Materialize(*c);
  }
  for (ControlView* v : views_) v->Attach();
  // A label names the control beside it, for screen readers (its buddy).
  for (Control* c : form_.Controls()) {
    if (c->Kind() != ControlKind::Label) continue;
    const Control* named = LabelledControl(form_, static_cast<const Label&>(*c));
    auto* label = qobject_cast<QLabel*>(WidgetOf(*c));
    if (named && label && WidgetOf(*named)) label->setBuddy(WidgetOf(*named));
  }
}

ControlView* FormView::Materialize(Control& c) {
  unbuilt_.erase(std::remove(unbuilt_.begin(), unbuilt_.end(), &c), unbuilt_.end());
  QWidget* parent = client_;
  if (Control* container = c.Container())
    if (QWidget* w = WidgetOf(*container)) parent = w;
  ControlView* view = MakeControlView(c, parent);
  view->Widget()->raise();
  views_.push_back(view);
  viewOf_[&c] = view;
  return view;
}

ControlView* FormView::ViewOf(const Control& control) const {
  auto it = viewOf_.find(&control);
  return it == viewOf_.end() ? nullptr : it->second;
}

QWidget* FormView::WidgetOf(const Control& control) const {
  ControlView* v = ViewOf(control);
  return v ? v->Widget() : nullptr;
}

void FormView::ApplyForm(Aspect a) {
  switch (a) {
    case Aspect::Text: setWindowTitle(ToQt(form_.Caption())); break;
    case Aspect::Geometry: placement_->MoveFrameTo(form_.Left(), form_.Top()); break;
    case Aspect::State: {
      const int s = form_.WindowState();
      Qt::WindowStates states = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
      if (s == 1) states |= Qt::WindowMinimized;
      if (s == 2) states |= Qt::WindowMaximized;
      setWindowState(states);
      break;
    }
    default: break;
  }
}

void FormView::Detach() {
  if (detached_) return;
  detached_ = true;
  client_->detached = true;
  form_.SetObserver(nullptr);
  if (menuBar_) menuBar_->Detach();
  for (ControlView* v : views_) v->Detach();
  for (Control* c : unbuilt_) c->SetObserver(nullptr);
  unbuilt_.clear();
}

void FormView::Abandon() {
  detached_ = true;
  client_->detached = true;
  if (menuBar_) menuBar_->Abandon();
  for (ControlView* v : views_) v->Abandon();
  unbuilt_.clear();
}

void FormView::RunModalLoop() {
  QEventLoop loop;
  modalLoop_ = &loop;
  loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
}

void FormView::QuitModalLoop() {
  if (modalLoop_) modalLoop_->quit();
}

void FormView::CenterOver(const QWidget* owner) {
  QRect area;
  if (owner && owner->isVisible())
    area = owner->frameGeometry();
  else if (QScreen* screen = QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  if (area.isNull()) return;
  const QSize size = sizeHint().expandedTo(minimumSize());
  move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void FormView::ReportFrame() { placement_->ReportFrame(); }

void FormView::closeEvent(QCloseEvent* e) {
  // The form decides: its Unload may cancel, and an unload destroys this view.
  e->ignore();
  ReportFrame();
  if (!detached_) form_.UserClose();
}

void FormView::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  placement_->WindowMoved();
}

void FormView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ReportFrame();
}

void FormView::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (windowHandle() && windowHandle() != exposeWatched_) {
    exposeWatched_ = windowHandle();
    exposed_ = false;
    exposeWatched_->installEventFilter(this);
  }
  placement_->WindowMoved();
  if (!shownOnce_ && !detached_) {
    shownOnce_ = true;
    placement_->StartSettling();
    form_.UserResized();
  }
}

void FormView::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange || detached_) return;
  const Qt::WindowStates s = windowState();
  form_.UserStateChanged(s & Qt::WindowMinimized ? 1 : s & Qt::WindowMaximized ? 2 : 0);
}

// The form's Paint is the top-level window's exposure turning on: its first showing, its restoring
// from minimised, its desktop or workspace coming back (each unmaps and maps it again). An expose
// of a window that stays exposed (a partial uncovering: a drop-down list, tooltip, menu or box
// going away, another window passing over) raises none, as on a compositing desktop; nor do the
// client area's and the controls' own paint events.
bool FormView::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Expose && watched == exposeWatched_) WindowExposed();
  return QWidget::eventFilter(watched, e);
}

void FormView::WindowExposed() {
  const bool turnedOn = exposeWatched_->isExposed() && !exposed_;
  exposed_ = exposeWatched_->isExposed();
  if (!turnedOn || detached_ || painting_) return;
  painting_ = true;  // a box shown by the handler may bring more exposes: they do not nest
  QPointer<FormView> alive(this);
  form_.UserPaint();
  if (alive) painting_ = false;
}

void FormView::keyPressEvent(QKeyEvent* e) {
  // A character key that no control took is the form's own: its KeyPress, then Enter or Esc
  // presses the default or cancel button.
  if (!detached_ && (e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier) {
    const int16_t code = KeyCharCode(*e);
    if (code != 0 && !form_.UserKeyPress(code)) return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace kestrel::platform::qtview
