// The tray icon and the window hook: ShellTrayAdd, ShellTrayRemove, SubClass, UnSubClass,
// WindowProc and ProcMsg.
#include <algorithm>
#include <cstring>

#include "errors/ErrorFrame.h"
#include "errors/skip_failure.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "shell/frmMain.h"
#include "tray/systray.h"
#include "tray/winproc.h"

namespace kestrel {

using namespace platform;

NOTIFYICONDATA TrayIconData{};
WindowProcedure PrevWndProc = nullptr;

void FillTip(char (&field)[64], const std::string& text) {
  // At most 63 bytes are copied, which leaves room for the NUL: "Kestrel" puts it at index 7, with
  // spaces from 8 to 63.
  const size_t n = std::min(text.size(), sizeof field - 1);
  std::memset(field, ' ', sizeof field);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

void RestoreIfMinimised(Form& form) {
  if (form.WindowState() == 1) form.SetWindowState(0);
}

int32_t WindowProc(int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam) {
  // A failure is skipped: the message still goes on to the previous procedure.
  SkipFailure([&] {
    if (auto* main = dynamic_cast<frmMain*>(FormOfHandle(hWnd))) main->ProcMsg(hWnd, uMsg, wParam, lParam);
  });
  return CallWindowProcA(PrevWndProc, hWnd, uMsg, wParam, lParam);
}

int32_t frmMain::ShellTrayAdd() {
  ErrorFrame frame("frmMainShellTrayAdd");
  frame.step([&] { TrayIconData.cbSize = sizeof(NOTIFYICONDATA); });
  frame.step([&] { TrayIconData.hWnd = HandleOf(*this); });
  frame.step([&] { TrayIconData.uID = kTrayIconId; });
  frame.step([&] { TrayIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP; });
  frame.step([&] { TrayIconData.uCallbackMessage = kTrayCallbackMessage; });
  frame.step([&] { TrayIconData.hIcon = IconHandle(Icon); });
  frame.step([&] { FillTip(TrayIconData.szTip, kTrayTip); });
  // Comes last because the shell reads the record during this call; uFlags tells it that the
  // message, icon and tip fields are filled.
  frame.step([&] { Svc().tray->Shell_NotifyIconA(NIM_ADD, TrayIconData); });
  return 0;
}

void frmMain::ShellTrayRemove() {
  ErrorFrame frame("frmMainShellTrayRemove");
  frame.step([&] { Svc().tray->Shell_NotifyIconA(NIM_DELETE, TrayIconData); });
}

void frmMain::SubClass(int32_t hWnd) {
  // A failure is ignored: the window keeps its own procedure.
  SkipFailure([&] { PrevWndProc = SetWindowLongA(hWnd, GWL_WNDPROC, &WindowProc); });
}

void frmMain::UnSubClass() {
  ErrorFrame frame("frmMainUnSubClass");
  int32_t handle = 0;
  frame.step([&] { handle = HandleOf(*this); });
  // Null means no hook is in place, so shutting down after mnuRemove_Click changes nothing here.
  if (frame.test([&] { return PrevWndProc != nullptr; })) {
    // Restored before the pointer is cleared, since WindowProc forwards through PrevWndProc while
    // it is installed.
    frame.step([&] { SetWindowLongA(handle, GWL_WNDPROC, PrevWndProc); });
    frame.step([&] { PrevWndProc = nullptr; });
  }
}

void frmMain::ProcMsg(int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam) {
  (void)wParam;
  if (uMsg != static_cast<int32_t>(kTrayCallbackMessage)) return;
  // Each step on its own: a failing one is skipped.
  switch (lParam) {
    case WM_LBUTTONDOWN: SkipFailure([&] { Hide(); }); break;
    case WM_LBUTTONDBLCLK:
      SkipFailure([&] { Show(0); });
      SkipFailure([&] { RestoreIfMinimised(*this); });
      SkipFailure([&] { Svc().toolkit->BringBackModalWindow(*this); });
      break;
    case WM_RBUTTONUP:
      SkipFailure([&] { SetForegroundWindow(hWnd); });
      SkipFailure([&] { Svc().toolkit->PopupMenu(*this, mnuPopUp); });
      SkipFailure([&] { PostMessageA(hWnd, WM_USER, 0, 0); });
      break;
    default:
      break;
  }
}

}  // namespace kestrel
