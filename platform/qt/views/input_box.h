#pragma once
// The input box: a prompt, a one-line text box and OK and Cancel.
#include <string>

class QWidget;

namespace kestrel::platform::qtview {

// Shows an application-modal input box over parent, its text box holding defaultText (selected);
// returns the text for OK (or Enter), the empty text for Cancel (or Esc, or the close box).
std::string RunInputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                        QWidget* parent);

}  // namespace kestrel::platform::qtview
