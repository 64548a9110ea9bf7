/*
 * Holds what all controls share. Setters store a value and tell the view which Aspect changed; the
 * User methods carry input the other way, from the view to the event handlers. Errors from setters
 * reach the calling code, while those from handlers run by a User method are reported by Guarded.
 * A control is registered with its form from construction to destruction, so the form must outlive
 * it.
 */
#include "platform/control.h"

#include <algorithm>

#include "platform/form.h"
#include "platform/help.h"
#include "platform/model/report_error.h"
#include "platform/run_time_error.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"

namespace kestrel::platform {

Control::Control(Form& form, std::string name, Control* container, float left, float top, float width,
                 float height)
    : form_(form), name_(std::move(name)), container_(container), left_(left), top_(top), width_(width),
      height_(height) {
  form_.Register(this);
}

Control::~Control() { form_.Forget(this); }

void Control::SetLeft(float v) {
  left_ = v;
  Notify(Aspect::Geometry);
}

void Control::SetTop(float v) {
  top_ = v;
  Notify(Aspect::Geometry);
}

void Control::SetWidth(float v) {
  if (v < 0) throw RunTimeError(err::InvalidPropertyValue);
  width_ = v;
  Notify(Aspect::Geometry);
}

void Control::SetHeight(float v) {
  if (v < 0) throw RunTimeError(err::InvalidPropertyValue);
  height_ = v;
  Notify(Aspect::Geometry);
}

void Control::Move(float left, float top, float width, float height) {
  // Both sizes are checked before anything is stored, so a refused move changes nothing. The view
  // is told once, not four times.
  if (width < 0 || height < 0) throw RunTimeError(err::InvalidPropertyValue);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Notify(Aspect::Geometry);
}

void Control::SetVisible(bool v) {
  visible_ = v;
  Notify(Aspect::Visible);
}

void Control::SetEnabled(bool v) {
  enabled_ = v;
  Notify(Aspect::Enabled);
}

void Control::SetToolTipText(std::string v) {
  toolTip_ = std::move(v);
  Notify(Aspect::ToolTip);
}

void Control::SetFont(Font f) {
  font_ = std::move(f);
  Notify(Aspect::Style);
}

void Control::SetMousePointer(int p) {
  mousePointer_ = p;
  Notify(Aspect::Style);
}

// The active control is set before the view is told and before GotFocus, so HasFocus is already
// true in the handler.
void Control::SetFocus() {
  form_.SetActiveControl(this);
  Notify(Aspect::Focus);
  GotFocus();
}

bool Control::HasFocus() const { return form_.ActiveControl() == this; }

void Control::Guarded(const std::function<void()>& f) { RunReportingErrors(f); }

bool Control::UserKeyDown(int16_t keyCode, int16_t shift) {
  Guarded([&] { KeyDown(keyCode, shift); });
  // A handler that sets the code to 0 has used up the key, and the view is told not to process it.
  return keyCode != 0;
}

bool Control::UserKeyPress(int16_t key) {
  // Stays true when a handler's error cuts the lambda short, so the key then still goes on.
  bool passed = true;
  Guarded([&] {
    // With KeyPreview the form sees the key first; if it sets the key to 0, the control's own
    // KeyPress does not run.
    if (form_.KeyPreview) {
      form_.KeyPress(key);
      if (key == 0) {
        passed = false;
        return;
      }
    }
    KeyPress(key);
    passed = key != 0;
  });
  // Enter and Esc reach the default and cancel buttons only after the handlers have let the key
  // through.
  if (passed && form_.PressDefaultOrCancel(key)) passed = false;
  return passed;
}

void Control::UserMouseDown(int16_t button, int16_t shift, float x, float y) {
  Guarded([&] { MouseDown(button, shift, x, y); });
}

void Control::UserMouseMove(int16_t button, int16_t shift, float x, float y) {
  Guarded([&] { MouseMove(button, shift, x, y); });
}

void Control::UserMouseUp(int16_t button, int16_t shift, float x, float y) {
  Guarded([&] { MouseUp(button, shift, x, y); });
}

void Control::UserClick() {
  Guarded([&] { Click(); });
}

void Control::UserDblClick() {
  Guarded([&] { DblClick(); });
}

int Control::WhatsThisTopic() const {
  // The nearest topic wins: a control without one takes that of its container, and so on outwards.
  for (const Control* c = this; c; c = c->Container())
    if (c->WhatsThisHelpID() != 0) return c->WhatsThisHelpID();
  return 0;
}

bool Control::UserWhatsThis() {
  const int topic = WhatsThisTopic();
  const std::string& helpFile = Svc().app.HelpFile;
  // False tells the caller that no help was shown.
  if (topic == 0 || helpFile.empty()) return false;
  Guarded([&] { Svc().help->ContextPopup(helpFile, topic); });
  return true;
}

void Control::UserFocus() {
  // The view may report a focus that SetFocus has already recorded; returning here avoids a second
  // GotFocus.
  if (form_.ActiveControl() == this) return;
  form_.SetActiveControl(this);
  Guarded([&] { GotFocus(); });
}

}  // namespace kestrel::platform
