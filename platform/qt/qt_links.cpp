/*
 * Hands an address to the desktop; callers get no result back.
 */
#include "platform/qt/qt_links.h"

#include <QDesktopServices>
#include <QUrl>

namespace kestrel::platform {

void QtLinks::OpenLink(const std::string& address) {
  // StrictMode makes a malformed address an invalid URL instead of repairing it.
  QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

}  // namespace kestrel::platform
