#pragma once
// The desktop's notification area (system tray): icons added and removed by a record naming the
// window, the icon number, the callback message, the icon and the tip. Mouse actions on an icon
// reach its window's procedure as the callback message, with the icon number as wParam and the
// mouse message (513 left button down, 515 left double click, 517 right button up) as lParam.
#include <cstdint>
#include <functional>
#include <string>

namespace kestrel::platform {

constexpr uint32_t NIM_ADD = 0;
constexpr uint32_t NIM_MODIFY = 1;
constexpr uint32_t NIM_DELETE = 2;
constexpr uint32_t NIF_MESSAGE = 1;
constexpr uint32_t NIF_ICON = 2;
constexpr uint32_t NIF_TIP = 4;
constexpr int32_t WM_LBUTTONDOWN = 513;
constexpr int32_t WM_LBUTTONDBLCLK = 515;
constexpr int32_t WM_RBUTTONUP = 517;

// The tray-icon record: 88 bytes, every field in record order.
struct NOTIFYICONDATA {
  uint32_t cbSize;
  int32_t hWnd;
  uint32_t uID;
  uint32_t uFlags;
  uint32_t uCallbackMessage;
  uint32_t hIcon;
  char szTip[64];
};
static_assert(sizeof(NOTIFYICONDATA) == 88, "the tray-icon record is 88 bytes");

// Handles for the program's named icons (platform/qt resolves the names to pictures).
uint32_t IconHandle(const std::string& name);  // never 0 for a non-empty name
std::string IconName(uint32_t handle);         // empty for an unknown handle

class TrayArea {
 public:
  virtual ~TrayArea() = default;
  // NIM_ADD shows a new icon for (hWnd, uID): false when that icon is already there or hWnd is no
  // window. NIM_MODIFY changes its icon and tip, NIM_DELETE removes it: false when it is not there.
  virtual bool Shell_NotifyIconA(uint32_t dwMessage, const NOTIFYICONDATA& data) = 0;
  // Whether the desktop shows tray icons now. An icon added while it does not is kept and appears
  // once a tray does.
  virtual bool Available() = 0;
  // Called on the user-interface thread each time Available() changes; null to stop.
  virtual void OnAvailabilityChanged(std::function<void(bool available)> listener) = 0;
};

}  // namespace kestrel::platform
