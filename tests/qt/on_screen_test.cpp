// A window placed where the program remembered it stays within reach: a place that leaves less than
// a title bar's height and a quarter of its width on every screen moves onto the nearest screen.
#include <gtest/gtest.h>

#include "platform/qt/views/on_screen.h"

namespace kestrel::platform::qtview {
namespace {

TEST(OnScreenTest, APlaceOutOfReachMovesOntoTheNearestScreen) {
  const QList<QRect> one = {QRect(0, 0, 1920, 1080)};
  const QList<QRect> two = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  const QSize size(484, 270);  // the main window with its frame
  struct Case {
    const char* what;
    QList<QRect> screens;
    QPoint asked, placed;
  } cases[] = {
      {"well inside", one, {67, 67}, {67, 67}},
      {"three quarters off the left edge", one, {-363, 100}, {-363, 100}},
      {"more than three quarters off the left edge", one, {-364, 100}, {0, 100}},
      {"title bar just on the bottom edge", one, {100, 1080 - 20}, {100, 1080 - 20}},
      {"title bar below the bottom edge", one, {100, 1080 - 19}, {100, 1080 - 270}},
      {"title bar above the top edge", one, {100, -1}, {100, 0}},
      {"on a monitor no longer there", one, {2500, 300}, {1920 - 484, 300}},
      {"far below and to the right", one, {40000, 40000}, {1920 - 484, 1080 - 270}},
      {"on the second monitor", two, {2500, 300}, {2500, 300}},
      {"below the smaller second monitor", two, {2500, 1050}, {2500, 1024 - 270}},
      {"no screens known", {}, {-5000, -5000}, {-5000, -5000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OnScreenPosition(QRect(c.asked, size), c.screens, 20), c.placed);
  }
  // A window larger than the screen: its top-left corner on the screen's.
  EXPECT_EQ(OnScreenPosition(QRect(QPoint(3000, 3000), QSize(800, 700)), {QRect(0, 0, 640, 480)}, 20), QPoint(0, 0));
}

}  // namespace
}  // namespace kestrel::platform::qtview
