#pragma once
// What an activation of a tray icon reaches the window as: the mouse message of the record's
// callback. A tray of the XEmbed kind reports the mouse as it is: a click (button down) is 513, a
// double click 515, the context button 517. A StatusNotifierItem host (KDE, GNOME's AppIndicator,
// XFCE) reports only "activate" for every click, whatever its count, so there a click hides a window
// that is shown (513) and shows one that is hidden or minimised (515), and a click within the
// double-click time of the one before is the second of a double click (515), so that a double click
// leaves the window shown, as it does in an XEmbed tray; the context request is 517 and the middle
// button 515. Either way the window can always be shown again.
#include <cstdint>

namespace kestrel::platform {

enum class TrayKind { XEmbed, StatusNotifier };
enum class TrayActivation { Click, DoubleClick, Context, MiddleClick, Other };

// 513, 515, 517, or 0 for an activation that reaches the window as nothing.
// secondClick: the activation came within the double-click time of the icon's previous one.
int32_t MouseMessageOf(TrayActivation activation, TrayKind kind, bool windowShown, bool secondClick);

}  // namespace kestrel::platform
