#include "platform/qt/views/input_box.h"

#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include <algorithm>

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
  for (QLineEdit* edit : box.findChildren<QLineEdit*>()) {
    edit->setAccessibleName(PromptText(prompt));
    // Wide enough for the default text whole, from 40 to 64 average characters.
    const QFontMetrics metrics = edit->fontMetrics();
    const int chars = metrics.averageCharWidth();
    edit->setMinimumWidth(std::clamp(metrics.horizontalAdvance(edit->text()) + chars * 4, chars * 40, chars * 64));
  }
  // A fixed-size box, as every box of the program: its size is what its prompt and text box need.
  // (Qt's box makes its layout when first measured, and lets it grow sideways.)
  box.sizeHint();
  if (QLayout* layout = box.layout()) layout->setSizeConstraint(QLayout::SetFixedSize);
  if (box.exec() != QDialog::Accepted) return {};
  return FromQt(box.textValue());
}

}  // namespace kestrel::platform::qtview
