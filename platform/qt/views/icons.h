#pragma once
// The program's own pictures: PNG files in the Qt resources (platform/qt/pictures), looked up by
// name. The 16 x 16 ones: the toolbar's "compress", "expand", "delete", "properties", "help",
// "whatsthis", "exit", the lists' "folder-open", "folder", "drive", the window's "app", and "more"
// (the menu bar's overflow button); the 32 x 32 "app-large" (the program icon in the About window);
// and the About window's "about-email" and "about-web". GUI thread only.
#include <QIcon>
#include <QPixmap>
#include <string>

namespace kestrel::platform::qtview {

// The named icon, with the picture NAME-large as its larger size where there is one; a null icon
// for an unknown or empty name.
QIcon NamedIcon(const std::string& name);
// The named picture at its own size; a null pixmap for an unknown or empty name.
QPixmap NamedPixmap(const std::string& name);

}  // namespace kestrel::platform::qtview
