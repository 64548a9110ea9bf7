#pragma once
// The What's This pop-up: a topic's text in a small window at the mouse pointer, closed by the next
// click or key. A screen reader gets the topic through the window's accessible name (its title)
// and description (its text), and through the label that shows it.
#include <QFrame>

class QLabel;

namespace kestrel::platform::qthelp {

class HelpPopup : public QFrame {
  Q_OBJECT

 public:
  // html: a whole topic page or a fragment; its first heading is its title.
  explicit HelpPopup(const QString& html);
  QLabel* Text() const { return label_; }

  // Shows the pop-up near global position at, kept on that point's screen.
  void ShowAt(const QPoint& at);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QLabel* label_;
};

}  // namespace kestrel::platform::qthelp
