#include "platform/qt/views/icons.h"

#include <QFile>

#include "platform/qt/views/view_units.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitKestrelIcons() { Q_INIT_RESOURCE(kestrel_icons); }

namespace kestrel::platform::qtview {
namespace {

QString ResourcePath(const std::string& name) { return QStringLiteral(":/icons/") + ToQt(name) + ".png"; }

}  // namespace

void InitIconResources() {
  static const bool done = (InitKestrelIcons(), true);
  (void)done;
}

QPixmap NamedPixmap(const std::string& name) {
  if (name.empty()) return {};
  InitIconResources();
  const QString path = ResourcePath(name);
  if (!QFile::exists(path)) return {};
  return QPixmap(path);
}

QIcon NamedIcon(const std::string& name) {
  QPixmap pixmap = NamedPixmap(name);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace kestrel::platform::qtview
