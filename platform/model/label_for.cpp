/*
 * Finds the control that a label describes by its place on the form: the nearest to the right that
 * can take focus.
 */
#include "platform/label_for.h"

namespace kestrel::platform {

bool TakesFocus(const Control& c) {
  switch (c.Kind()) {
    case ControlKind::TextBox:
    case ControlKind::ListBox:
    case ControlKind::CommandButton:
    case ControlKind::DriveListBox:
    case ControlKind::DirListBox:
    case ControlKind::FileListBox:
      return c.Width() > 0 && c.Height() > 0;
    default:
      return false;
  }
}

const Control* LabelledControl(const Form& form, const Label& label) {
  const float middle = label.Top() + label.Height() / 2;
  const Control* best = nullptr;
  for (const Control* c : form.Controls()) {
    // Only siblings in the same container are compared, since positions are relative to it.
    if (c == &label || c->Container() != label.Container() || !TakesFocus(*c)) continue;
    // The control must span the label's middle height: for top 10 and height 20, a box from 15 to
    // 25 covers 20 and fits.
    if (c->Left() < label.Left() || middle < c->Top() || middle > c->Top() + c->Height()) continue;
    if (!best || c->Left() < best->Left()) best = c;
  }
  return best;
}

}  // namespace kestrel::platform
