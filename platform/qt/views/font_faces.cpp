#include "platform/qt/views/font_faces.h"

namespace kestrel::platform::qtview {

QStringList StandInFaces(const QString& designed) {
  static const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
  static const QStringList comic = {QStringLiteral("Comic Neue"), QStringLiteral("Comic Relief")};
  const QString name = designed.trimmed().toLower();
  if (name == u"ms sans serif" || name == u"microsoft sans serif" || name == u"arial") return sans;
  if (name == u"comic sans ms") return comic;
  return {};
}

QString InstalledFace(const QString& designed, const std::function<bool(const QString&)>& installed) {
  if (designed.isEmpty()) return {};
  if (installed(designed)) return designed;
  for (const QString& face : StandInFaces(designed))
    if (installed(face)) return face;
  return {};
}

}  // namespace kestrel::platform::qtview
