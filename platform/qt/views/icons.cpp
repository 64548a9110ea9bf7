#include "platform/qt/views/icons.h"

#include <QImageReader>
#include <map>

#include "platform/qt/views/view_units.h"

// The resources of a static library are linked in only when the program asks for them by name.
static void LoadPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace kestrel::platform::qtview {

QPixmap NamedPixmap(const std::string& name) {
  static const bool loaded = (LoadPictureResources(), true);
  (void)loaded;
  if (name.empty()) return {};
  // Each picture is read once; the views ask for the same few again and again.
  static std::map<std::string, QPixmap> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    // PNG is read by Qt itself. Told the format, with detection off, the reader loads none of the
    // image-format plugins, which would otherwise all be opened at start-up to ask what they read.
    QImageReader reader(QStringLiteral(":/pictures/") + ToQt(name), "png");
    reader.setAutoDetectImageFormat(false);
    it = cache.emplace(name, QPixmap::fromImage(reader.read())).first;
  }
  return it->second;
}

QIcon NamedIcon(const std::string& name) {
  QPixmap pixmap = NamedPixmap(name);
  if (pixmap.isNull()) return {};
  QIcon icon(pixmap);
  // A larger picture of the same icon, where there is one, for the desktop's larger places.
  const QPixmap large = name.empty() ? QPixmap() : NamedPixmap(name + "-large");
  if (!large.isNull()) icon.addPixmap(large);
  return icon;
}

}  // namespace kestrel::platform::qtview
