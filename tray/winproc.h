#pragma once
// The main window's procedure hook while the program is in the tray: every message of the main
// window goes to its ProcMsg, then on to the procedure it replaced.
#include <cstdint>

#include "platform/window_procedure.h"

namespace kestrel {

// The main window's previous procedure while the hook is installed; null otherwise.
extern platform::WindowProcedure PrevWndProc;

int32_t WindowProc(int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam);

}  // namespace kestrel
