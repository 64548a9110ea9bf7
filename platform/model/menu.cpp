/*
 * Models menu entries as a tree whose top level belongs to the form. Setters pass changes to an
 * optional observer, and a user's click runs the handler with errors reported.
 */
#include "platform/menu.h"

#include <algorithm>

#include "platform/form.h"
#include "platform/model/report_error.h"
#include "platform/run_time_error.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"

namespace kestrel::platform {

Menu::Menu(Form& form, std::string name, std::string caption, Menu* parent, int16_t index)
    : form_(form), name_(std::move(name)), caption_(std::move(caption)), parent_(parent), index_(index) {
  // Entries keep the order in which they are built. The parent or form must outlive the entry,
  // because the destructor removes it from there.
  if (parent_)
    parent_->items_.push_back(this);
  else
    form_.Register(this);
}

Menu::~Menu() {
  if (parent_) {
    auto& v = parent_->items_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  } else {
    form_.Forget(this);
  }
}

void Menu::Notify(Aspect a) const {
  if (observer_) observer_(a);
}

void Menu::SetCaption(std::string v) {
  caption_ = std::move(v);
  Notify(Aspect::Text);
}

void Menu::SetShortcut(std::string v) {
  shortcut_ = std::move(v);
  Notify(Aspect::Text);
}

void Menu::SetEnabled(bool v) {
  enabled_ = v;
  Notify(Aspect::Enabled);
}

void Menu::SetVisible(bool v) {
  visible_ = v;
  Notify(Aspect::Visible);
}

void Menu::UserClick() {
  // Disabled entries and separators ignore clicks, even if the view passes one on.
  if (!enabled_ || IsSeparator()) return;
  RunReportingErrors([this] { Click(); });
}

}  // namespace kestrel::platform
