#pragma once
// What changed in a model, as told to the view that draws it.

namespace kestrel::platform {

enum class Aspect {
  Geometry,   // left, top, width or height
  Visible,
  Enabled,
  Text,       // caption or text
  Entries,    // the entries of a list
  Selection,  // the current entry of a list, or a text box's selection
  Focus,      // the control asks for the keyboard focus
  Picture,
  ToolTip,
  Style,      // colours, fonts, border, pointer
  State,      // a form's window state
};

}  // namespace kestrel::platform
