#include "platform/qt/views/window_placement.h"

#include <QWindow>

#include "platform/qt/views/on_screen.h"
#include "platform/qt/views/view_units.h"

namespace kestrel::platform::qtview {

namespace {
constexpr int kMaxFrameMoves = 3;
constexpr int kSettleTickMs = 25;
constexpr int kSettleTicks = 60;      // 1.5 s at least
constexpr int kMaxSettleTicks = 400;  // 10 s at most, for a frame that never comes or never settles
}  // namespace

WindowPlacement::WindowPlacement(QWidget& window, Report report)
    : QObject(&window), window_(window), report_(std::move(report)) {}

void WindowPlacement::MoveFrameTo(float left, float top) {
  askedLeft_ = left;
  askedTop_ = top;
  wantedFrame_ = OnScreenPosition(QRect(QPoint(ToPixels(left), ToPixels(top)), FrameOnScreen().size()));
  frameMoves_ = 0;
  if (Framed())
    PlaceClientArea();
  else
    window_.move(*wantedFrame_);  // not framed yet: Qt asks the window manager to put the frame there
}

// The window's own frame margins follow the window manager's frame extents as they change, while
// QWidget::frameGeometry() learns them only from a move or resize of the client area: a frame put
// around a window that did not move would go unseen there.
bool WindowPlacement::Framed() const {
  const QWindow* w = window_.windowHandle();
  return window_.isVisible() && w && w->handle() && !w->frameMargins().isNull();
}

QRect WindowPlacement::FrameOnScreen() const {
  return Framed() ? window_.windowHandle()->frameGeometry() : window_.frameGeometry();
}

void WindowPlacement::PlaceClientArea() {
  const QMargins m = window_.windowHandle()->frameMargins();
  const QPoint client = *wantedFrame_ + QPoint(m.left(), m.top());
  ++frameMoves_;
  // move() offsets by the frame QWidget knows, which may be out of date: aimed so that the client
  // area lands where the frame, as the window knows it, is at the wanted point.
  window_.move(client - (window_.geometry().topLeft() - window_.pos()));
}

void WindowPlacement::CorrectFramePosition() {
  if (!wantedFrame_ || !Framed()) return;
  if (window_.windowHandle()->framePosition() == *wantedFrame_ || frameMoves_ >= kMaxFrameMoves) {
    wantedFrame_.reset();  // there, or a window manager that places windows its own way
  } else {
    PlaceClientArea();
  }
}

void WindowPlacement::WindowMoved() {
  CorrectFramePosition();
  ReportFrame();
}

void WindowPlacement::ReportFrame() {
  const QRect f = FrameOnScreen();
  // A position the form set keeps its twips while the window stands on the pixel it rounds to, so
  // an unmoved window reports back exactly what it was given.
  auto keep = [](float twips, int pixels) { return ToPixels(twips) == pixels ? twips : ToTwips(pixels); };
  report_(keep(askedLeft_, f.x()), keep(askedTop_, f.y()), ToTwips(f.width()), ToTwips(f.height()));
}

void WindowPlacement::StartSettling() {
  if (settleTimer_) return;
  settleTimer_ = new QTimer(this);
  settleTimer_->setInterval(kSettleTickMs);
  connect(settleTimer_, &QTimer::timeout, this, &WindowPlacement::SettleTick);
  settleTimer_->start();
}

void WindowPlacement::SettleTick() {
  WindowMoved();
  ++settleTicks_;
  const bool settled = !wantedFrame_ && Framed();
  if ((settled && settleTicks_ >= kSettleTicks) || settleTicks_ >= kMaxSettleTicks) {
    wantedFrame_.reset();
    settleTimer_->stop();
  }
}

}  // namespace kestrel::platform::qtview
