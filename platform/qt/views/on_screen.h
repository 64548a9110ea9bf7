#pragma once
// Keeps a window that the program places (the main window at its remembered place) within reach:
// a place remembered on a monitor that is no longer there would open the window as a sliver at a
// screen's edge, or nowhere.
#include <QList>
#include <QPoint>
#include <QRect>

namespace kestrel::platform::qtview {

// Where a window's frame goes when it is asked to stand at frame.topLeft(): there, when on some
// screen at least a title bar's height of its top and a quarter of its width are visible (so it
// can be seen and dragged); otherwise onto the screen nearest to it, moved just far enough for the
// whole frame to lie on it (its top-left corner on the screen's for a frame larger than it). All
// in the same coordinates; screens are the screens' available areas. No screens: frame unchanged.
QPoint OnScreenPosition(const QRect& frame, const QList<QRect>& screens, int titleBarHeight);

// The same for a top-level window of this program on the desktop's screens now, with the style's
// title bar height.
QPoint OnScreenPosition(const QRect& frame);

}  // namespace kestrel::platform::qtview
