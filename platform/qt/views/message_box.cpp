#include "platform/qt/views/message_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/qt/views/view_units.h"

namespace kestrel::platform::qtview {
namespace {

using SB = QMessageBox::StandardButton;

// A box that offers no way out but its buttons refuses Esc and the close box.
class ButtonsOnlyBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  bool buttonsOnly = false;

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (buttonsOnly && !clickedButton()) {
      e->ignore();
      return;
    }
    QMessageBox::closeEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (buttonsOnly && e->key() == Qt::Key_Escape) {
      e->accept();
      return;
    }
    QMessageBox::keyPressEvent(e);
  }
};

}  // namespace

BoxLook LookOf(int style) {
  BoxLook look;
  switch (style & 7) {
    case 1: look.buttons = {SB::Ok, SB::Cancel}; look.escapeButton = SB::Cancel; break;
    case 2: look.buttons = {SB::Abort, SB::Retry, SB::Ignore}; break;
    case 3: look.buttons = {SB::Yes, SB::No, SB::Cancel}; look.escapeButton = SB::Cancel; break;
    case 4: look.buttons = {SB::Yes, SB::No}; break;
    case 5: look.buttons = {SB::Retry, SB::Cancel}; look.escapeButton = SB::Cancel; break;
    default: look.buttons = {SB::Ok}; look.escapeButton = SB::Ok; break;
  }
  switch (style & 0x70) {
    case 16: look.icon = QMessageBox::Critical; break;
    case 32: look.icon = QMessageBox::Question; break;
    case 48: look.icon = QMessageBox::Warning; break;
    case 64: look.icon = QMessageBox::Information; break;
    default: break;
  }
  size_t d = (style & 0x300) == 256 ? 1 : (style & 0x300) == 512 ? 2 : 0;
  if (d >= look.buttons.size()) d = 0;
  look.defaultButton = look.buttons[d];
  return look;
}

int AnswerOf(QMessageBox::StandardButton button) {
  switch (button) {
    case SB::Ok: return 1;
    case SB::Cancel: return 2;
    case SB::Abort: return 3;
    case SB::Retry: return 4;
    case SB::Ignore: return 5;
    case SB::Yes: return 6;
    case SB::No: return 7;
    default: return 0;
  }
}

QString PromptText(const std::string& prompt) {
  QString text = ToQt(prompt);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

int RunMessageBox(const std::string& prompt, int style, const std::string& title, QWidget* parent) {
  const BoxLook look = LookOf(style);
  ButtonsOnlyBox box(parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowTitle(ToQt(title));
  box.setTextFormat(Qt::PlainText);  // paths and file names are never read as markup
  box.setText(PromptText(prompt));
  box.setIcon(look.icon);
  QMessageBox::StandardButtons buttons;
  for (SB b : look.buttons) buttons |= b;
  box.setStandardButtons(buttons);
  box.setDefaultButton(look.defaultButton);
  if (look.escapeButton != SB::NoButton)
    box.setEscapeButton(look.escapeButton);
  else
    box.buttonsOnly = true;
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (!clicked) return AnswerOf(look.escapeButton != SB::NoButton ? look.escapeButton : look.defaultButton);
  return AnswerOf(box.standardButton(clicked));
}

}  // namespace kestrel::platform::qtview
