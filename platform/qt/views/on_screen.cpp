/*
 * Keeps a frame where it is if one screen alone shows enough of its title bar; otherwise picks the
 * nearest screen and clamps the frame into it. The rule works on plain rectangles. The
 * one-argument overload feeds it the live desktop, so it needs a running QApplication.
 */
#include "platform/qt/views/on_screen.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace kestrel::platform::qtview {

namespace {

bool Reachable(const QRect& frame, const QRect& screen, int titleBarHeight) {
  const QRect titleBar(frame.topLeft(), QSize(frame.width(), titleBarHeight));
  const QRect seen = titleBar.intersected(screen);
  // Multiplying avoids a division's rounding: a frame 402 wide needs 101 pixels showing, as 100 *
  // 4 is only 400.
  return seen.height() >= titleBarHeight && seen.width() * 4 >= frame.width();
}

// How far the frame lies from the screen: 0 when they overlap.
long long Distance(const QRect& frame, const QRect& screen) {
  const long long dx = std::max({0, screen.left() - frame.right(), frame.left() - screen.right()});
  const long long dy = std::max({0, screen.top() - frame.bottom(), frame.top() - screen.bottom()});
  return dx * dx + dy * dy;
}

// A frame larger than the screen gives high < low, for which std::clamp is undefined.
int Clamp(int value, int low, int high) { return high < low ? low : std::clamp(value, low, high); }

}  // namespace

QPoint OnScreenPosition(const QRect& frame, const QList<QRect>& screens, int titleBarHeight) {
  if (screens.isEmpty()) return frame.topLeft();
  for (const QRect& s : screens)
    if (Reachable(frame, s, titleBarHeight)) return frame.topLeft();
  const QRect* nearest = &screens.front();
  long long best = std::numeric_limits<long long>::max();
  for (const QRect& s : screens) {
    const long long d = Distance(frame, s);
    // On a tie the earlier screen in the list stays.
    if (d < best) {
      best = d;
      nearest = &s;
    }
  }
  // QRect::right() is left + width - 1, hence the + 1: on a screen spanning 0 to 1919, an 800 wide
  // frame gets at most left 1120.
  return QPoint(Clamp(frame.left(), nearest->left(), nearest->right() + 1 - frame.width()),
                Clamp(frame.top(), nearest->top(), nearest->bottom() + 1 - frame.height()));
}

QPoint OnScreenPosition(const QRect& frame) {
  QList<QRect> screens;
  for (const QScreen* s : QGuiApplication::screens()) screens.append(s->availableGeometry());
  const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return OnScreenPosition(frame, screens, std::max(titleBar, 1));
}

}  // namespace kestrel::platform::qtview
