#pragma once
// How the models' fonts, pointers and colours look in Qt.
#include <QColor>
#include <QFont>
#include <cstdint>

#include "platform/control.h"

class QWidget;

namespace kestrel::platform::qtview {

// The named face at the font's point size; a face the desktop lacks ("MS Sans Serif") falls back to
// the desktop's sans-serif face at the same size.
QFont ToQFont(const Font& font);

// A colour given as 0x00BBGGRR.
QColor FromBgr(uint32_t bgr);

// Shows the pointer over the widget: 0 the widget's own, 9 the west-east sizing arrow, 11 the
// hourglass, and the other standard pointer numbers.
void ApplyPointer(QWidget& widget, int pointer);
// The Qt shape of a pointer number; false for 0 and for numbers without one.
bool PointerShape(int pointer, Qt::CursorShape& shape);

}  // namespace kestrel::platform::qtview
