#pragma once
// The program's own pictures, kept in Qt resources: the toolbar's "compress", "expand", "delete",
// "properties", "help", "whatsthis", "exit", the lists' "folder-open", "folder", "drive", and "app".
#include <QIcon>
#include <QPixmap>
#include <string>

namespace kestrel::platform::qtview {

// Registers the icon resources (they live in a static library, which the linker would drop).
void InitIconResources();

// The named icon; a null icon for an unknown or empty name.
QIcon NamedIcon(const std::string& name);
// The named picture at its own size; a null pixmap for an unknown or empty name.
QPixmap NamedPixmap(const std::string& name);

}  // namespace kestrel::platform::qtview
