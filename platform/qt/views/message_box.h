#pragma once
// Message boxes: what a style number asks for, and the box itself.
#include <QMessageBox>
#include <string>
#include <vector>

namespace kestrel::platform::qtview {

// A box's buttons, default and Esc button as message_box_roles.h gives them for a style, and its
// icon: 16 critical, 32 question, 48 warning, 64 information.
struct BoxLook {
  std::vector<QMessageBox::StandardButton> buttons;  // in their logical order
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  // What Esc and the close box answer; NoButton when the box offers no way out but its buttons.
  QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};
BoxLook LookOf(int style);

// The answer number of a button: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
int AnswerOf(QMessageBox::StandardButton button);

// The prompt as the box shows it: CR LF, lone CR and LF all break the line.
QString PromptText(const std::string& prompt);

// The one line standard error gets for a box that cannot be shown: the program's name, the box's
// title and its prompt, each line break a space.
std::string UnshownBoxLine(const std::string& program, const std::string& title, const std::string& prompt);

// Shows an application-modal box over parent and waits for the answer.
int RunMessageBox(const std::string& prompt, int style, const std::string& title, QWidget* parent);

}  // namespace kestrel::platform::qtview
