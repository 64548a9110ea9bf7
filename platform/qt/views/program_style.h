#pragma once
// The desktop's widget style with the program's own picture for the menu bar's overflow button.
// The style's stock picture is a PNG whose loading makes Qt open every image-format plugin while the
// first window is being built; ours is drawn from memory.
#include <QProxyStyle>

namespace kestrel::platform::qtview {

class ProgramStyle : public QProxyStyle {
 public:
  ProgramStyle() = default;  // on top of the desktop's default style

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

// Makes ProgramStyle the application's style, once; later calls leave it as it is.
void UseProgramStyle();

}  // namespace kestrel::platform::qtview
