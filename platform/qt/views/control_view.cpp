/*
 * Connects one control model with its Qt widget in both directions. After Attach(), a change the
 * model reports runs through Apply() onto the widget, while an event filter on the widget, and on
 * any other widget given to WatchInput(), turns mouse, key, focus and What's This events into
 * User* calls. A form's handler run by such a call may detach or destroy the view, so the mouse
 * and key handlers look at a QPointer and detached_ before they touch members again. Once
 * detached_ is set, neither direction does anything more.
 */
#include "platform/qt/views/control_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWhatsThis>
#include <utility>

#include "platform/qt/views/view_units.h"
#include "platform/qt/views/widget_style.h"

namespace kestrel::platform::qtview {

// One bit per button, so buttons held together add up: left and right give 1 | 2 = 3. Other
// buttons add nothing.
int16_t MouseButtonCode(Qt::MouseButtons buttons) {
  int16_t code = 0;
  if (buttons & Qt::LeftButton) code |= 1;
  if (buttons & Qt::RightButton) code |= 2;
  if (buttons & Qt::MiddleButton) code |= 4;
  return code;
}

// Shift with Alt gives 1 | 4 = 5; modifiers such as the keypad flag are ignored.
int16_t ShiftCode(Qt::KeyboardModifiers modifiers) {
  int16_t code = 0;
  if (modifiers & Qt::ShiftModifier) code |= 1;
  if (modifiers & Qt::ControlModifier) code |= 2;
  if (modifiers & Qt::AltModifier) code |= 4;
  return code;
}

int16_t KeyCharCode(const QKeyEvent& e) {
  switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;  // Tab moves the focus; it types nothing
    default: break;
  }
  const QString text = e.text();
  if (text.isEmpty()) return 0;
  // Decoded as whole code points, so a character outside the 16-bit range is judged as one
  // character and not as half of a surrogate pair.
  const char32_t c = text.toUcs4().value(0);
  // The upper limit keeps the cast below from turning negative: U+20AC passes, U+AC00 gives 0.
  if (c == 0 || c == 0x7F || c > 0x7FFF) return 0;
  return static_cast<int16_t>(c);
}

int16_t KeyDownCode(int key) {
  // Qt numbers these keys by their upper-case ASCII character, so the A key gives 65 whether or
  // not Shift is held.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return static_cast<int16_t>(key);
  // F5 gives 112 + 4 = 116.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<int16_t>(112 + (key - Qt::Key_F1));
  static constexpr std::pair<int, int16_t> kCodes[] = {
      {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},    {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
      {Qt::Key_Escape, 27},   {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
      {Qt::Key_End, 35},      {Qt::Key_Home, 36},  {Qt::Key_Left, 37},   {Qt::Key_Up, 38},
      {Qt::Key_Right, 39},    {Qt::Key_Down, 40},  {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
  };
  for (const auto& [qtKey, code] : kCodes)
    if (qtKey == key) return code;
  return 0;
}

// The widget owns the view as its QObject parent. Its first focus policy is kept because
// ApplyGeometry() replaces it with NoFocus while the control has no area, and must restore it
// later.
ControlView::ControlView(Control& model, QWidget* widget)
    : QObject(widget), model_(model), widget_(widget), focusPolicy_(widget->focusPolicy()) {
  WatchInput(widget);
}

ControlView::~ControlView() { Detach(); }

// Kept out of the constructor because Apply() is virtual: called there, it would not reach the
// derived view's version.
void ControlView::Attach() {
  model_.SetObserver([this](Aspect a) {
    if (!detached_) Apply(a);
  });
  // Visible comes last, so the widget appears with its place, font and content already set. Focus
  // is not listed, so attaching does not move it.
  for (Aspect a : {Aspect::Geometry, Aspect::Style, Aspect::Text, Aspect::Picture, Aspect::Entries,
                   Aspect::Selection, Aspect::ToolTip, Aspect::Enabled, Aspect::Visible})
    Apply(a);
}

void ControlView::Detach() {
  // After Abandon() the flag is already set, so the destructor's call leaves the vanished model
  // alone.
  if (detached_) return;
  detached_ = true;
  model_.SetObserver(nullptr);
}

void ControlView::WatchInput(QWidget* w) {
  w->installEventFilter(this);
  w->setMouseTracking(true);  // moves without a button raise MouseMove too
}

void ControlView::ApplyGeometry() {
  const int w = ToPixels(model_.Width()), h = ToPixels(model_.Height());
  widget_->setGeometry(ToPixels(model_.Left()), ToPixels(model_.Top()), w, h);
  // A control without area (a hidden working field) can hold no focus the user could see.
  widget_->setFocusPolicy(w == 0 || h == 0 ? Qt::NoFocus : focusPolicy_);
}

void ControlView::Apply(Aspect a) {
  if (!widget_) return;
  // Calls can nest: a derived view sets updating_, calls the model, and the model's change comes
  // back here. Restoring the old value, not false, keeps the outer guard up.
  const bool was = updating_;
  updating_ = true;
  switch (a) {
    case Aspect::Geometry: ApplyGeometry(); break;
    case Aspect::Visible: widget_->setVisible(model_.Visible()); break;
    case Aspect::Enabled: widget_->setEnabled(model_.Enabled()); break;
    case Aspect::ToolTip: widget_->setToolTip(ToQt(model_.ToolTipText())); break;
    case Aspect::Style:
      widget_->setFont(ToQFont(model_.GetFont()));
      ApplyPointer(*widget_, model_.MousePointer());
      break;
    case Aspect::Focus: widget_->setFocus(Qt::OtherFocusReason); break;
    default: break;
  }
  updating_ = was;
}

bool ControlView::SwallowsMouse(const QMouseEvent&) const { return ClicksFromMouse(); }

// Returning true ends the event here; false lets the widget handle it as usual.
bool ControlView::eventFilter(QObject* watched, QEvent* event) {
  if (detached_ || !widget_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return HandleMouse(qobject_cast<QWidget*>(watched), static_cast<QMouseEvent&>(*event));
    case QEvent::KeyPress:
      if (watched != widget_) return false;
      return HandleKey(static_cast<QKeyEvent&>(*event));
    case QEvent::QueryWhatsThis:
      // The context-help pointer over a control that has a topic, the "no" pointer elsewhere.
      if (model_.WhatsThisTopic() == 0) return false;
      event->accept();
      return true;
    case QEvent::WhatsThis: {
      // A click in What's This mode. A control without a topic lets its container answer. The mode
      // ends here, as Qt's own pop-up ends it, and the event is taken so that no container shows
      // its topic as well.
      if (model_.WhatsThisTopic() == 0) return false;
      QWhatsThis::leaveWhatsThisMode();
      event->accept();
      model_.UserWhatsThis();
      return true;
    }
    case QEvent::FocusIn: {
      if (watched != widget_) return false;
      // Only focus moved by the user is reported. The setFocus() in Apply() uses OtherFocusReason
      // and so does not echo back to the model, nor does focus regained when the window is
      // activated again.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
          reason == Qt::ShortcutFocusReason)
        model_.UserFocus();
      return false;
    }
    default: return false;
  }
}

bool ControlView::HandleMouse(QWidget* source, QMouseEvent& e) {
  if (!source) return false;
  QPoint p = e.position().toPoint();
  // Events from an inner widget such as a viewport carry its own coordinates; the model expects
  // positions relative to the control.
  if (source != widget_) p = source->mapTo(widget_, p);
  const float x = ToTwips(p.x()), y = ToTwips(p.y());
  const int16_t shift = ShiftCode(e.modifiers());
  // Asked before the model is called, since the view may no longer exist afterwards.
  const bool swallow = SwallowsMouse(e);
  QPointer<ControlView> alive(this);
  switch (e.type()) {
    case QEvent::MouseButtonPress:
      // Pressing another button while the left one is down clears this, so that left release
      // raises no click.
      pressed_ = e.button() == Qt::LeftButton;
      model_.UserMouseDown(MouseButtonCode(e.button()), shift, x, y);
      break;
    case QEvent::MouseButtonRelease:
      model_.UserMouseUp(MouseButtonCode(e.button()), shift, x, y);
      // Qt sends the release to the pressed widget even when the pointer has left it, so the
      // position is checked: dragging off cancels the click. The state is tested again because
      // UserMouseUp has just run.
      if (alive && !detached_ && ClicksFromMouse() && pressed_ && e.button() == Qt::LeftButton &&
          widget_ && widget_->rect().contains(p))
        model_.UserClick();
      if (alive) pressed_ = false;
      break;
    case QEvent::MouseButtonDblClick:
      // Qt sends a double-click event in place of the second press, so pressed_ stays false and
      // the second release raises UserMouseUp without another UserClick.
      if (ClicksFromMouse() && e.button() == Qt::LeftButton) model_.UserDblClick();
      break;
    // A move has no button of its own, so the buttons held down are reported.
    case QEvent::MouseMove: model_.UserMouseMove(MouseButtonCode(e.buttons()), shift, x, y); break;
    default: break;
  }
  // A handler may have unloaded the form: the widget then takes nothing more.
  if (!alive || detached_) return true;
  return swallow;
}

// Reports the key first, then the character it types: the A key alone gives 65, then 97. A refused
// key down ends the event before UserKeyPress. The right arrow gives 39 and no character, so it
// goes on to the widget.
bool ControlView::HandleKey(QKeyEvent& e) {
  QPointer<ControlView> alive(this);
  if (const int16_t keyCode = KeyDownCode(e.key()); keyCode != 0) {
    const bool passed = model_.UserKeyDown(keyCode, ShiftCode(e.modifiers()));
    if (!alive || detached_ || !passed) return true;
  }
  const int16_t code = KeyCharCode(e);
  if (code == 0) return false;
  const bool passed = model_.UserKeyPress(code);
  if (!alive || detached_) return true;
  return !passed;
}

}  // namespace kestrel::platform::qtview
