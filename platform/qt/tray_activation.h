#pragma once
// What an activation of a tray icon reaches the window as: the mouse message of the record's
// callback. A tray of the XEmbed kind reports the mouse as it is: a click (button down) is 513, a
// double click 515, the context button 517. A StatusNotifierItem host (KDE, GNOME's AppIndicator,
// XFCE) reports only "activate" for every click, whatever its count, so there a click hides a window
// that is shown and shows one that is hidden or minimised: 513 or 515 by the window's state, the
// context request 517 and the middle button 515. Either way the window can always be shown again.
#include <cstdint>

namespace kestrel::platform {

enum class TrayKind { XEmbed, StatusNotifier };
enum class TrayActivation { Click, DoubleClick, Context, MiddleClick, Other };

// 513, 515, 517, or 0 for an activation that reaches the window as nothing.
int32_t MouseMessageOf(TrayActivation activation, TrayKind kind, bool windowShown);

}  // namespace kestrel::platform
