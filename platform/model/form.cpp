/*
 * Carries a form from loading through showing to unloading, and passes what its window reports to
 * the event handlers. Load, Show and Unload keep the loaded and visible flags in step with the
 * toolkit's window; the User methods update the model and run handlers with errors reported. The
 * form also keeps its controls, the active one among them, and uses the list to find the button
 * for Enter or Esc.
 */
#include "platform/form.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/menu.h"
#include "platform/model/report_error.h"
#include "platform/run_time_error.h"
#include "platform/services.h"
#include "platform/window_procedure.h"
#include "platform/window_toolkit.h"

namespace kestrel::platform {
namespace {
void Guarded(const std::function<void()>& f) { RunReportingErrors(f); }
}  // namespace

Form::Form(std::string name, float clientWidth, float clientHeight)
    : name_(std::move(name)), clientWidth_(clientWidth), clientHeight_(clientHeight), width_(clientWidth),
      height_(clientHeight) {}

Form::~Form() { ForgetWindowHandle(*this); }

void Form::Forget(Control* c) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
  // Called by the control's destructor, so the active control must not go on pointing at it.
  if (activeControl_ == c) activeControl_ = nullptr;
}

void Form::Forget(Menu* m) { menus_.erase(std::remove(menus_.begin(), menus_.end(), m), menus_.end()); }

void Form::SetCaption(std::string v) {
  caption_ = std::move(v);
  Notify(Aspect::Text);
}

void Form::SetLeft(float v) {
  left_ = v;
  Notify(Aspect::Geometry);
}

void Form::SetTop(float v) {
  top_ = v;
  Notify(Aspect::Geometry);
}

void Form::SetWindowState(int state) {
  if (state < 0 || state > 2) throw RunTimeError(err::InvalidPropertyValue);
  // An unchanged state raises no Resize.
  if (state == windowState_) return;
  windowState_ = state;
  Notify(Aspect::State);
  Resize();
}

void Form::Show(int modal) {
  platform::Load(*this);
  Toolkit& toolkit = *Svc().toolkit;
  // The Load handler may have ended the program or unloaded this form, so both are checked again
  // before the window is shown.
  if (toolkit.Ending() || !loaded_) return;
  visible_ = true;
  toolkit.ShowForm(*this, modal != 0);
}

void Form::Hide() {
  visible_ = false;
  Svc().toolkit->HideForm(*this);
}

namespace {
// A control hidden or disabled through a container cannot be pressed, even if its own flags are
// set.
bool Usable(const Control& c) {
  for (const Control* at = &c; at; at = at->Container())
    if (!at->Visible() || !at->Enabled()) return false;
  return true;
}
}  // namespace

bool Form::PressDefaultOrCancel(int16_t key) {
  // Only Enter (13) and Esc (27) have a button to press.
  if (key != 13 && key != 27) return false;
  for (Control* c : controls_) {
    if (c->Kind() != ControlKind::CommandButton) continue;
    auto& button = static_cast<CommandButton&>(*c);
    // The first match in the order of controls_ is pressed. A default or cancel button that is not
    // usable is passed over and the search goes on.
    if ((key == 13 ? button.Default() : button.Cancel()) && Usable(button)) {
      button.UserClick();
      return true;
    }
  }
  return false;
}

bool Form::UserKeyPress(int16_t key) {
  Guarded([&] { KeyPress(key); });
  // A handler that sets the key to 0 also keeps it from the default and cancel buttons.
  if (key == 0) return false;
  return !PressDefaultOrCancel(key);
}

void Form::UserDrop(const std::string& path) {
  Guarded([&] { OLEDragDrop(path); });
}

void Form::UserClose() { Guarded([this] { platform::Unload(*this); }); }

void Form::UserMoved(float left, float top, float width, float height) {
  // Stored without Notify, because the window already has this geometry.
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void Form::UserStateChanged(int state) {
  // A state that SetWindowState has already stored is ignored when the window reports it, so
  // Resize does not run twice.
  if (state == windowState_) return;
  windowState_ = state;
  Guarded([this] { Resize(); });
}

void Form::UserResized() {
  Guarded([this] { Resize(); });
}

void Form::UserPaint() {
  Guarded([this] { Paint(); });
}

void Form::UserClick() {
  Guarded([this] { Click(); });
}

void Load(Form& form) {
  if (form.loaded_) return;
  // Set before the handler runs, so a handler that shows or loads the form does not start Load
  // again.
  form.loaded_ = true;
  form.Load();
}

void Unload(Form& form) {
  if (!form.loaded_) return;
  int16_t cancel = 0;
  form.Unload(cancel);
  // A handler that sets cancel to anything but 0 keeps the form loaded and its window open.
  if (cancel != 0) return;
  form.loaded_ = false;
  form.visible_ = false;
  form.activeControl_ = nullptr;
  Svc().toolkit->DestroyForm(form);
}

}  // namespace kestrel::platform
