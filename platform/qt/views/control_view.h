#pragma once
// The base of every control's view: one Qt widget drawing one control model. It applies the model's
// common aspects (geometry in twips, visibility, enabled state, tooltip, font, pointer, focus) and
// turns the user's mouse, key and focus input on the widget into the model's User* calls.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/model_change.h"
#include "platform/control.h"

class QMouseEvent;
class QKeyEvent;

namespace kestrel::platform::qtview {

class ControlView : public QObject {
  Q_OBJECT

 public:
  // widget: the control's widget, already parented in its container. The view becomes the model's
  // observer in Attach().
  ControlView(Control& model, QWidget* widget);
  ~ControlView() override;

  Control& Model() const { return model_; }
  QWidget* Widget() const { return widget_; }

  // Becomes the model's observer and applies every aspect once.
  void Attach();
  // Stops every call into the model: the observer is cleared and input is ignored from now on.
  void Detach();
  bool Detached() const { return detached_; }
  // Like Detach, for a model that is already gone: the model is not touched.
  void Abandon() { detached_ = true; }

  // Widgets that receive this control's input besides Widget() (an item view's viewport).
  void WatchInput(QWidget* w);

 protected:
  // Applies one aspect of the model. Derived views handle their own aspects and pass the rest on.
  virtual void Apply(Aspect a);
  // Whether the view swallows the mouse event after reporting it (so the widget never sees it).
  // Passive widgets (labels, frames, pictures) swallow all so a click never reaches their container.
  virtual bool SwallowsMouse(const QMouseEvent& e) const;
  // Whether the kind raises Click and DblClick from plain mouse clicks (labels, pictures, frames).
  virtual bool ClicksFromMouse() const { return false; }

  bool eventFilter(QObject* watched, QEvent* event) override;

  // True while the view applies a model change: the widget's signals then come from the program, not
  // the user, and must not go back to the model.
  bool updating_ = false;

 private:
  bool HandleMouse(QWidget* source, QMouseEvent& e);
  bool HandleKey(QKeyEvent& e);
  void ApplyGeometry();

  Control& model_;
  QPointer<QWidget> widget_;
  Qt::FocusPolicy focusPolicy_;
  bool detached_ = false;
  bool pressed_ = false;
};

// The model's button, shift and position numbers for a Qt mouse event.
int16_t MouseButtonCode(Qt::MouseButtons buttons);
int16_t ShiftCode(Qt::KeyboardModifiers modifiers);
// The character code of a key press: Enter 13, Esc 27, Backspace 8, else the character typed;
// 0 when the key types no character (arrows, function keys, Tab).
int16_t KeyCharCode(const QKeyEvent& e);
// The key code of a key going down: letters and digits as their upper-case character, F1..F12
// 112..123, Delete 46, Insert 45, the arrows 37..40 and the other editing keys as the model numbers
// them; 0 for a key without one (a lone modifier, most others).
int16_t KeyDownCode(int key);

}  // namespace kestrel::platform::qtview
