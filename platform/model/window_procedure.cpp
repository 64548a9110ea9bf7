/*
 * Gives forms integer window handles and routes messages to a replaceable procedure per window. A
 * handle is made the first time HandleOf is asked for it and is dropped by ForgetWindowHandle.
 * SendWindowMessage calls the procedure at once, while PostMessageA queues the same call on the
 * toolkit. Calls with an unknown handle do nothing and return null, false or 0.
 */
#include "platform/window_procedure.h"

#include <map>

#include "platform/form.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"

namespace kestrel::platform {
namespace {

struct Window {
  Form* form;
  WindowProcedure procedure;
};

// All on the user-interface thread, like the forms themselves.
struct Registry {
  std::map<const Form*, int32_t> handleOf;
  std::map<int32_t, Window> windows;
  int32_t last = 0;
};

// Never destroyed: a form that outlives main() may still forget its handle.
Registry& Windows() {
  static Registry* registry = new Registry;
  return *registry;
}

// The pointer stays valid while other windows come and go, because std::map does not move its
// elements; it ends when this handle is forgotten.
Window* WindowOf(int32_t hWnd) {
  auto& w = Windows().windows;
  auto it = w.find(hWnd);
  return it == w.end() ? nullptr : &it->second;
}

}  // namespace

// The first form gets 0x10011, the next 0x10013. The counter does not go back when a form is
// forgotten, so an old handle does not come to mean a new form.
int32_t HandleOf(const Form& form) {
  Registry& r = Windows();
  auto it = r.handleOf.find(&form);
  if (it != r.handleOf.end()) return it->second;
  // Handles count up from an odd start, so that a stray small number is never a window.
  const int32_t h = r.last == 0 ? (r.last = 0x10011) : (r.last += 2);
  r.handleOf[&form] = h;
  r.windows[h] = Window{const_cast<Form*>(&form), &DefWindowProc};
  return h;
}

Form* FormOfHandle(int32_t hWnd) {
  Window* w = WindowOf(hWnd);
  return w ? w->form : nullptr;
}

void ForgetWindowHandle(const Form& form) {
  Registry& r = Windows();
  auto it = r.handleOf.find(&form);
  if (it == r.handleOf.end()) return;
  // Both maps must lose the entry, or a later form at the same address would inherit this handle.
  r.windows.erase(it->second);
  r.handleOf.erase(it);
}

int32_t DefWindowProc(int32_t, int32_t, int32_t, int32_t) { return 0; }

WindowProcedure SetWindowLongA(int32_t hWnd, int32_t nIndex, WindowProcedure proc) {
  Window* w = WindowOf(hWnd);
  if (!w || nIndex != GWL_WNDPROC || !proc) return nullptr;
  // The caller should keep the returned procedure, to pass on through CallWindowProcA the messages
  // it does not handle.
  WindowProcedure previous = w->procedure;
  w->procedure = proc;
  return previous;
}

int32_t CallWindowProcA(WindowProcedure proc, int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam) {
  return proc ? proc(hWnd, uMsg, wParam, lParam) : 0;
}

int32_t SendWindowMessage(int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam) {
  Window* w = WindowOf(hWnd);
  return w ? CallWindowProcA(w->procedure, hWnd, uMsg, wParam, lParam) : 0;
}

bool PostMessageA(int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam) {
  if (!WindowOf(hWnd)) return false;
  // The handle is captured, not the window: it is looked up again when the call runs, so a form
  // destroyed in between makes the message a no-op.
  Svc().toolkit->Post([=] { SendWindowMessage(hWnd, uMsg, wParam, lParam); });
  return true;
}

bool SetForegroundWindow(int32_t hWnd) {
  Form* f = FormOfHandle(hWnd);
  if (!f) return false;
  Svc().toolkit->BringToFront(*f);
  return true;
}

}  // namespace kestrel::platform
