#pragma once
// The program's own pictures (icon_pictures.h) as Qt pixmaps and icons, drawn on each call (a few
// hundred pixels; no decoding). GUI thread only.
#include <QIcon>
#include <QPixmap>
#include <string>

namespace kestrel::platform::qtview {

// The named icon; a null icon for an unknown or empty name.
QIcon NamedIcon(const std::string& name);
// The named picture at its own size; a null pixmap for an unknown or empty name.
QPixmap NamedPixmap(const std::string& name);

}  // namespace kestrel::platform::qtview
