#pragma once
// Which control a label names: the control that takes the keyboard, stands in the same container,
// starts at or right of the label's left edge and spans the label's middle line, the nearest one
// to the right. A screen reader reads the label as that control's name. Null when there is none.
#include "platform/controls.h"
#include "platform/form.h"

namespace kestrel::platform {

bool TakesFocus(const Control& c);
const Control* LabelledControl(const Form& form, const Label& label);

}  // namespace kestrel::platform
