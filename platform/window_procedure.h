#pragma once
// Window handles and procedure chains. Every form has a 32-bit handle for its life and a current
// window procedure; the toolkit delivers the messages it emulates (the tray icon's callback,
// posted messages) to that procedure. A form's first procedure is DefWindowProc.
#include <cstdint>

namespace kestrel::platform {

class Form;

using WindowProcedure = int32_t (*)(int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam);

constexpr int32_t GWL_WNDPROC = -4;
constexpr int32_t WM_USER = 1024;

// The form's handle: never 0, unique among the forms that exist.
int32_t HandleOf(const Form& form);
// The form with that handle, or null.
Form* FormOfHandle(int32_t hWnd);

// The procedure that ends every chain: does nothing and returns 0.
int32_t DefWindowProc(int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam);

// Replaces the form's procedure when nIndex is GWL_WNDPROC and proc is not null; returns the one it
// replaced. An unknown handle, another index or a null proc change nothing and return null.
WindowProcedure SetWindowLongA(int32_t hWnd, int32_t nIndex, WindowProcedure proc);
// Calls proc with the message; 0 when proc is null.
int32_t CallWindowProcA(WindowProcedure proc, int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam);
// Delivers a message at once to the form's current procedure; 0 for an unknown handle.
int32_t SendWindowMessage(int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam);
// Queues the message for the form's procedure (through the toolkit); false for an unknown handle.
// A form gone before the message is delivered does not get it.
bool PostMessageA(int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam);
// Brings the form's window to the front; false for an unknown handle.
bool SetForegroundWindow(int32_t hWnd);

// Called by Form's destructor: the handle and the procedure go with the form.
void ForgetWindowHandle(const Form& form);

}  // namespace kestrel::platform
