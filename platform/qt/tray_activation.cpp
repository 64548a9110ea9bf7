/*
 * Maps a tray activation to one mouse message from its arguments alone, keeping no state between
 * calls.
 */
#include "platform/qt/tray_activation.h"

#include "platform/shell_tray.h"

namespace kestrel::platform {

int32_t MouseMessageOf(TrayActivation activation, TrayKind kind, bool windowShown, bool secondClick) {
  const bool notifier = kind == TrayKind::StatusNotifier;
  switch (activation) {
    // With a notifier a hidden window gives 515 at once, so secondClick matters only while the
    // window is shown.
    case TrayActivation::Click: return notifier && (!windowShown || secondClick) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    case TrayActivation::DoubleClick: return WM_LBUTTONDBLCLK;
    case TrayActivation::Context: return WM_RBUTTONUP;
    case TrayActivation::MiddleClick: return notifier ? WM_LBUTTONDBLCLK : 0;
    case TrayActivation::Other: return 0;
  }
  return 0;
}

}  // namespace kestrel::platform
