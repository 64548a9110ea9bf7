#include "platform/qt/views/widget_style.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QHash>
#include <QWidget>

#include "platform/qt/views/font_faces.h"
#include "platform/qt/views/view_units.h"

namespace kestrel::platform::qtview {

namespace {
// Whether the desktop has a font family of that very name, asked of fontconfig's list of fonts. Qt's
// own list comes from the same place, but it is built on another thread during start-up, and
// waiting for it here would hold the first window up. No alias is resolved (that is slow, and would
// put some other face in the named one's place). Each name is asked once. GUI thread only.
bool HasFamily(const QString& family) {
  static QHash<QString, bool> known;
  auto it = known.constFind(family);
  if (it != known.constEnd()) return *it;
  const QByteArray name = family.toUtf8();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
  const bool has = fonts && fonts->nfont > 0;
  if (fonts) FcFontSetDestroy(fonts);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  known.insert(family, has);
  return has;
}
}  // namespace

QFont ToQFont(const Font& font) {
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  const QString family = InstalledFace(ToQt(font.name), HasFamily);
  if (!family.isEmpty()) f.setFamily(family);
  if (font.size > 0) f.setPointSizeF(font.size);
  f.setBold(font.bold);
  return f;
}

QFont MenuFont(const Font& windowFont) {
  Font regular = windowFont;
  regular.bold = false;
  return ToQFont(regular);
}

QColor FromBgr(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

bool PointerShape(int pointer, Qt::CursorShape& shape) {
  switch (pointer) {
    case 1: shape = Qt::ArrowCursor; return true;
    case 2: shape = Qt::CrossCursor; return true;
    case 3: shape = Qt::IBeamCursor; return true;
    case 5: shape = Qt::SizeAllCursor; return true;
    case 6: shape = Qt::SizeBDiagCursor; return true;
    case 7: shape = Qt::SizeVerCursor; return true;
    case 8: shape = Qt::SizeFDiagCursor; return true;
    case 9: shape = Qt::SizeHorCursor; return true;
    case 10: shape = Qt::UpArrowCursor; return true;
    case 11: shape = Qt::WaitCursor; return true;
    case 12: shape = Qt::ForbiddenCursor; return true;
    case 13: shape = Qt::BusyCursor; return true;
    case 14: shape = Qt::WhatsThisCursor; return true;
    case 15: shape = Qt::SizeAllCursor; return true;
    case 99: shape = Qt::PointingHandCursor; return true;
    default: return false;
  }
}

void ApplyPointer(QWidget& widget, int pointer) {
  Qt::CursorShape shape;
  if (PointerShape(pointer, shape))
    widget.setCursor(shape);
  else
    widget.unsetCursor();
}

}  // namespace kestrel::platform::qtview
