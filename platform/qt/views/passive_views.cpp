#include "platform/qt/views/passive_views.h"

#include <QPainter>

#include "platform/qt/views/icons.h"
#include "platform/qt/views/view_units.h"
#include "platform/qt/views/widget_style.h"

namespace kestrel::platform::qtview {

// ---- Frame ----

void FrameWidget::SetLook(const QString& caption, bool border) {
  caption_ = caption;
  border_ = border;
  setFrameShape(QFrame::NoFrame);  // the box is painted below, around the caption
  // Qt does not know these two values, so the repaint has to be asked for.
  update();
}

// The order of painting matters: the box first, then a strip of window colour that opens its top
// edge, then the caption in that gap.
void FrameWidget::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  if (!border_) return;
  QPainter p(this);
  const QFontMetrics fm(font());
  const QString text = caption_;
  const int top = text.isEmpty() ? 0 : fm.height() / 2;
  p.setPen(palette().color(QPalette::Mid));
  // The outline is drawn one pixel beyond the given size, hence the - 1. With a height of 100 and
  // a top of 8, the rectangle is 91 high and its lower edge falls on row 99, the last one.
  p.drawRect(QRect(0, top, width() - 1, height() - 1 - top));
  if (text.isEmpty()) return;
  // The 4 extra pixels leave a small gap on both sides of the centred caption.
  const int textWidth = fm.horizontalAdvance(text) + 4;
  const QRect textRect(6, 0, textWidth, fm.height());
  p.fillRect(textRect, palette().color(QPalette::Window));
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(textRect, Qt::AlignCenter | Qt::TextHideMnemonic, text);
}

// The base is constructed first, so Widget() already returns the widget made here and the cast
// names its real type. The label, image and picture box views do the same.
FrameView::FrameView(Frame& model, QWidget* parent)
    : ControlView(model, new FrameWidget(parent)), frame_(model), widget_(static_cast<FrameWidget*>(Widget())) {}

void FrameView::Apply(Aspect a) {
  // SetLook takes both values, so a change of either one sends the two together.
  if (a == Aspect::Text || a == Aspect::Style) widget_->SetLook(ToQt(frame_.Caption()), frame_.BorderStyle() != 0);
  ControlView::Apply(a);
}

// ---- Label ----

LabelView::LabelView(Label& model, QWidget* parent)
    : ControlView(model, new QLabel(parent)), label_(model), widget_(static_cast<QLabel*>(Widget())) {
  // File names are shown as they are: never read as markup. A caption stays on one line, as
  // designed: wrapped, a box one line high would show its first word only.
  widget_->setTextFormat(Qt::PlainText);
  widget_->setWordWrap(false);
}

void LabelView::Apply(Aspect a) {
  ControlView::Apply(a);  // the font first: the caption is measured in it
  switch (a) {
    case Aspect::Text: widget_->setText(ToQt(label_.Caption())); break;
    case Aspect::Style: {
      Qt::Alignment h = label_.Alignment() == 1 ? Qt::AlignRight : label_.Alignment() == 2 ? Qt::AlignHCenter
                                                                                            : Qt::AlignLeft;
      widget_->setAlignment(h | Qt::AlignTop);
      break;
    }
    default: break;
  }
  if (a == Aspect::Text || a == Aspect::Style || a == Aspect::Geometry) FitToText();
}

void LabelView::FitToText() {
  if (!label_.AutoSize()) return;
  const QSize text = widget_->sizeHint();  // the caption on one line in the label's font
  const int left = ToPixels(label_.Left()), width = ToPixels(label_.Width());
  const int x = label_.Alignment() == 1   ? left + width - text.width()
                : label_.Alignment() == 2 ? left + (width - text.width()) / 2
                                          : left;
  widget_->setGeometry(x, ToPixels(label_.Top()), text.width(), text.height());
}

// ---- Image ----

ImageView::ImageView(Image& model, QWidget* parent)
    : ControlView(model, new QLabel(parent)), image_(model), widget_(static_cast<QLabel*>(Widget())) {
  widget_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ImageView::Apply(Aspect a) {
  if (a == Aspect::Picture) widget_->setPixmap(NamedPixmap(image_.Picture()));
  ControlView::Apply(a);
}

// ---- PictureBox ----

PictureBoxView::PictureBoxView(PictureBox& model, QWidget* parent)
    : ControlView(model, new QFrame(parent)), box_(model), widget_(static_cast<QFrame*>(Widget())) {
  // Without this a plain child widget shows its parent's background, and the colour set in Apply
  // would not appear.
  widget_->setAutoFillBackground(true);
}

void PictureBoxView::Apply(Aspect a) {
  if (a == Aspect::Style) {
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Window, FromBgr(box_.BackColor()));
    widget_->setPalette(pal);
    widget_->setFrameShape(box_.BorderStyle() != 0 ? QFrame::Box : QFrame::NoFrame);
  }
  ControlView::Apply(a);
}

// ---- Line ----

void LineWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A level or upright line fills its one pixel wide rectangle: a pen drawn along the rectangle's
  // edge would put half its width outside it, and at a scale such as 1.25 nothing on the screen.
  if (width() == 1 || height() == 1) {
    p.fillRect(rect(), color_);
    return;
  }
  p.setPen(QPen(color_, 1));
  const int r = width() - 1, b = height() - 1;
  if (rising_)
    p.drawLine(0, b, r, 0);
  else
    p.drawLine(0, 0, r, b);
}

namespace {
// The product is negative when x and y run in opposite directions, whichever end comes first. From
// (0, 300) to (600, 0) it is 600 * -300, so the line rises, as y grows downwards. A level or
// upright line gives 0 and counts as not rising.
bool Rising(const Line& l) { return (l.X2() - l.X1()) * (l.Y2() - l.Y1()) < 0; }
}  // namespace

LineView::LineView(Line& model, QWidget* parent)
    : ControlView(model, new LineWidget(parent, FromBgr(model.BorderColor()), Rising(model))), line_(model) {
  Widget()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void LineView::Apply(Aspect a) {
  // The base goes first here, unlike in the other views, so that the rectangle set below is the
  // one that stays.
  ControlView::Apply(a);
  if (a == Aspect::Geometry) {
    // A line one pixel wide or high still has to be painted: its rectangle includes both ends.
    QWidget* w = Widget();
    // A width of 600 twips gives 40 + 1 = 41 pixels, and a width of 0 still gives 1.
    w->setGeometry(ToPixels(line_.Left()), ToPixels(line_.Top()), ToPixels(line_.Width()) + 1,
                   ToPixels(line_.Height()) + 1);
    w->setFocusPolicy(Qt::NoFocus);
  }
}

}  // namespace kestrel::platform::qtview
