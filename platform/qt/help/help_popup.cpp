/*
 * Shows the HTML of one topic in a parentless pop-up window. The constructor cuts title and body
 * out of the page and hands them to the label and the accessible texts; ShowAt then sizes, places
 * and focuses the window. Closing it also deletes it, so whoever keeps a pointer to it must expect
 * it to vanish.
 */
#include "platform/qt/help/help_popup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

namespace kestrel::platform::qthelp {

namespace {
QString PlainText(const QString& html) {
  QTextDocument doc;
  doc.setHtml(html);
  return doc.toPlainText().trimmed();
}

// The lazy match stops at the first closing tag, and PlainText drops inner markup: <h1>Delete
// <b>all</b></h1> gives "Delete all".
QString Title(const QString& html) {
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<h1[^>]*>(.*?)</h1>"),
                                                       QRegularExpression::DotMatchesEverythingOption)
                                        .match(html);
  return m.hasMatch() ? PlainText(m.captured(1)) : QStringLiteral("What's This");
}

// The page's body alone: the pop-up's label takes no style sheet link or document title.
QString Body(const QString& html) {
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<body[^>]*>(.*)</body>"),
                                                       QRegularExpression::DotMatchesEverythingOption)
                                        .match(html);
  return m.hasMatch() ? m.captured(1) : html;
}
}  // namespace

HelpPopup::HelpPopup(const QString& html) : QFrame(nullptr, Qt::Popup) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  label_ = new QLabel;
  label_->setTextFormat(Qt::RichText);
  label_->setWordWrap(true);
  label_->setText(Body(html));
  // With the width fixed, the wrapped text decides the height that adjustSize finds in ShowAt.
  label_->setFixedWidth(340);
  layout->addWidget(label_);
  setAccessibleName(Title(html));
  setAccessibleDescription(PlainText(Body(html)));
  label_->setAccessibleName(accessibleDescription());
}

void HelpPopup::ShowAt(const QPoint& at) {
  adjustSize();
  QRect r(at + QPoint(8, 8), size());
  if (QScreen* screen = QGuiApplication::screenAt(at)) {
    const QRect area = screen->availableGeometry();
    if (r.right() > area.right()) r.moveRight(area.right());
    // Flips above the pointer instead of sliding up over it: with the pointer at y 1000 the bottom
    // edge goes to 992.
    if (r.bottom() > area.bottom()) r.moveBottom(at.y() - 8);
    // Left and top are corrected last, so a pop-up larger than the screen still shows its
    // beginning.
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.top() < area.top()) r.moveTop(area.top());
  }
  move(r.topLeft());
  show();
  // Focus makes a screen reader read the pop-up's name and description.
  setFocus(Qt::PopupFocusReason);
}

void HelpPopup::mousePressEvent(QMouseEvent*) { close(); }

void HelpPopup::keyPressEvent(QKeyEvent*) { close(); }

}  // namespace kestrel::platform::qthelp
