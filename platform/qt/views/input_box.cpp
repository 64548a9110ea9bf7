#include "platform/qt/views/input_box.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>

#include "platform/qt/views/message_box.h"
#include "platform/qt/views/view_units.h"
#include "platform/qt/views/window_frame.h"

namespace kestrel::platform::qtview {

std::string RunInputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                        QWidget* parent) {
  QInputDialog box(parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowTitle(ToQt(title));
  AskBoxFrame(box);
  box.setInputMode(QInputDialog::TextInput);
  box.setLabelText(PromptText(prompt));
  box.setTextValue(ToQt(defaultText));
  // File names are never read as markup; the text box is named by its prompt.
  for (QLabel* label : box.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  for (QLineEdit* edit : box.findChildren<QLineEdit*>()) edit->setAccessibleName(PromptText(prompt));
  if (box.exec() != QDialog::Accepted) return {};
  return FromQt(box.textValue());
}

}  // namespace kestrel::platform::qtview
