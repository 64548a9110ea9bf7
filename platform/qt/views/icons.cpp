#include "platform/qt/views/icons.h"

#include <QImage>

#include "platform/qt/views/icon_pictures.h"

namespace kestrel::platform::qtview {
namespace {

QImage Draw(const IconPicture& picture) {
  QImage image(kIconSide, kIconSide, QImage::Format_ARGB32);
  for (int y = 0; y < kIconSide; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const char* row = picture.rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < kIconSide; ++x) line[x] = InkColour(row[x]);
  }
  return image;
}

}  // namespace

QPixmap NamedPixmap(const std::string& name) {
  const IconPicture* picture = FindIconPicture(name);
  if (picture) return QPixmap::fromImage(Draw(*picture));
  // The pictures kept as files in the resources (PNG: no image plugin needed).
  return name.empty() ? QPixmap() : QPixmap(":/pictures/" + QString::fromStdString(name), "PNG");
}

QIcon NamedIcon(const std::string& name) {
  QPixmap pixmap = NamedPixmap(name);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

}  // namespace kestrel::platform::qtview
