#pragma once
// How the models' fonts, pointers and colours look in Qt.
#include <QColor>
#include <QFont>
#include <cstdint>

#include "platform/control.h"

class QWidget;

namespace kestrel::platform::qtview {

// The named face at the font's point size; a face the desktop lacks is drawn in its installed
// stand-in (font_faces.h: "MS Sans Serif" in Liberation Sans), or else in the desktop's sans-serif
// face at the same size.
QFont ToQFont(const Font& font);

// The face menus are drawn in for a window of that font: its face and size, never bold. A desktop
// draws menus in a menu face of its own, not in a window's; the regular face at the window's size
// keeps the menu bar in proportion with the lists and status line drawn in it.
QFont MenuFont(const Font& windowFont);

// A colour given as 0x00BBGGRR.
QColor FromBgr(uint32_t bgr);

// Shows the pointer over the widget: 0 the widget's own, 9 the west-east sizing arrow, 11 the
// hourglass, and the other standard pointer numbers.
void ApplyPointer(QWidget& widget, int pointer);
// The Qt shape of a pointer number; false for 0 and for numbers without one.
bool PointerShape(int pointer, Qt::CursorShape& shape);

}  // namespace kestrel::platform::qtview
