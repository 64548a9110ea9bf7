/*
 * Answers requests for the two tool bar extension icons with the program's own icon and leaves all
 * others to the base style.
 */
#include "platform/qt/views/program_style.h"

#include <QApplication>

#include "platform/qt/views/icons.h"

namespace kestrel::platform::qtview {

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
    return NamedIcon("more");
  return QProxyStyle::standardIcon(icon, option, widget);
}

void UseProgramStyle() {
  // The cast recognises a style installed earlier; QApplication takes ownership of the new one.
  if (!dynamic_cast<ProgramStyle*>(QApplication::style())) QApplication::setStyle(new ProgramStyle);
}

}  // namespace kestrel::platform::qtview
