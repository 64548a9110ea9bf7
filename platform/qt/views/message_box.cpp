#include "platform/qt/views/message_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <iterator>

#include "platform/message_box_roles.h"
#include "platform/qt/views/view_units.h"
#include "platform/qt/views/window_frame.h"

namespace kestrel::platform::qtview {
namespace {

using SB = QMessageBox::StandardButton;

// A box that offers no way out but its buttons refuses Esc and the close box. Every box makes room
// for its whole prompt: Qt's box can leave its text a pixel short of what the text's own metrics
// need (seen on X at 144 dots per inch), which cuts off its last column or its last line's descent.
class ButtonsOnlyBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  bool buttonsOnly = false;

 protected:
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);  // lays the box out for its text
    // Qt lays the box out again when it reaches its screen: the room is checked after every change
    // of the text's size too.
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) label->installEventFilter(this);
    GiveTextRoom();
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Resize) QTimer::singleShot(0, this, [this] { GiveTextRoom(); });
    return QMessageBox::eventFilter(watched, e);
  }

 private:
  void GiveTextRoom() {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || label->text().isEmpty()) return;
    QSize short_;
    if (label->wordWrap()) {
      short_.setHeight(label->heightForWidth(label->width()) - label->height());
    } else {
      const QSize need = label->fontMetrics().size(0, label->text());
      short_ = need - label->contentsRect().size();
    }
    // A pixel more than is missing: at a fractional scale the screen's rounding can take one back.
    if (short_.width() > 0 || short_.height() > 0)
      setFixedSize(width() + (short_.width() > 0 ? short_.width() + 1 : 0),
                   height() + (short_.height() > 0 ? short_.height() + 1 : 0));
  }

 protected:
  // Once a button has been clicked the close must go through, so only a close without an answer is
  // refused.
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

namespace {
// The index is the answer number, so the order matters: entry 6 is Yes. Entry 0 only fills the
// place before the first answer.
constexpr SB kButtonOfAnswer[] = {SB::NoButton, SB::Ok, SB::Cancel, SB::Abort, SB::Retry, SB::Ignore, SB::Yes, SB::No};

// A number outside the table gives NoButton; for cancelAnswer, that is what makes RunMessageBox
// refuse Esc.
SB ButtonOf(int answer) {
  return answer > 0 && answer < static_cast<int>(std::size(kButtonOfAnswer)) ? kButtonOfAnswer[answer] : SB::NoButton;
}
}  // namespace

BoxLook LookOf(int style) {
  const BoxRoles roles = RolesOf(style);
  BoxLook look;
  for (int answer : roles.buttons) look.buttons.push_back(ButtonOf(answer));
  look.defaultButton = ButtonOf(roles.defaultAnswer);
  look.escapeButton = ButtonOf(roles.cancelAnswer);
  // These bits alone choose the icon: style 36 masks to 32, a question mark. A value without a
  // case keeps NoIcon.
  switch (style & 0x70) {
    case 16: look.icon = QMessageBox::Critical; break;
    case 32: look.icon = QMessageBox::Question; break;
    case 48: look.icon = QMessageBox::Warning; break;
    case 64: look.icon = QMessageBox::Information; break;
    default: break;
  }
  return look;
}

// The search starts at 1, so NoButton, like a button not in the table, gives 0.
int AnswerOf(QMessageBox::StandardButton button) {
  for (int answer = 1; answer < static_cast<int>(std::size(kButtonOfAnswer)); ++answer)
    if (kButtonOfAnswer[answer] == button) return answer;
  return 0;
}

QString PromptText(const std::string& prompt) {
  QString text = ToQt(prompt);
  // The pairs go first; otherwise the CR of each CR LF would become a line break of its own and
  // double it.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

std::string UnshownBoxLine(const std::string& program, const std::string& title, const std::string& prompt) {
  std::string text = PromptText(prompt).replace(QChar('\n'), QChar(' ')).toStdString();
  return program + ": \"" + title + "\" (no box could be shown): " + text;
}

int RunMessageBox(const std::string& prompt, int style, const std::string& title, QWidget* parent) {
  const BoxLook look = LookOf(style);
  ButtonsOnlyBox box(parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowTitle(ToQt(title));
  AskBoxFrame(box);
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
