#pragma once
// What a form's window asks of the window manager beyond Qt's window flags, which not every window
// manager reads the same way: the Motif hints (_MOTIF_WM_HINTS) with the functions and decorations
// the form allows, and, for a tool window without minimise and maximise buttons, the toolbar window
// type, the one type openbox draws without those buttons (it reads the Motif hints for the border
// and title bar only). Under openbox a window shown in the taskbar without those buttons (the main
// window) is a toolbar too; other window managers read the Motif hints and see it as a normal window,
// as their taskbars need (some list no toolbar). A form without a title bar but with a border (the
// About window) gets its dialog border drawn inside its client area: window managers give a window
// without a title bar either no border at all (Qt asks for none) or, asked for a border, a title bar
// too (xfwm4).
#include <cstdint>
#include <string_view>

#include "platform/form.h"

class QWidget;

namespace kestrel::platform::qtview {

struct FrameHints {
  uint32_t functions = 0;    // _MOTIF_WM_HINTS functions: move, close, minimise, maximise (never resize)
  uint32_t decorations = 0;  // and decorations: border, title, menu, minimise, maximise; 0 for none
  bool toolbarType = false;  // _NET_WM_WINDOW_TYPE_TOOLBAR first, in place of Qt's type
  bool drawnBorder = false;  // the border drawn by the program, inside the client area
  bool taskbar = false;      // shown in the taskbar: after the toolbar type comes the normal type, else the utility
};

// The Motif bits, as the Motif window manager defines them.
namespace mwm {
constexpr uint32_t kFunctions = 1, kDecorations = 2;  // which fields the hints hold
constexpr uint32_t kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
constexpr uint32_t kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32, kDecorMaximize = 64;
}  // namespace mwm

// The hints of the form's window under a window manager that reads the Motif hints for the buttons,
// or, with ignoresMotifButtons, under one that draws every button of a normal window whatever they say.
FrameHints FrameHintsFor(const Form& form, bool ignoresMotifButtons = false);

// Whether the window manager of this name (its _NET_WM_NAME) draws the minimise and maximise buttons
// on every normal window whatever the Motif hints say: openbox.
bool IgnoresMotifButtons(std::string_view windowManagerName);

// Gives the form's window its hints, written to the X window when it is first shown (nothing on
// a platform other than X11) for the window manager running then, and its drawn border. Call once,
// after the window's client area and controls are built.
void AskWindowManager(QWidget& window, QWidget& client, const Form& form);

// Gives a message box or input box the hints of a window that can be moved and closed but neither
// minimised nor maximised, with the toolbar type, so that openbox too draws it without those
// buttons (a minimised box would leave the window it blocks with nothing to answer). Call before
// the box is first shown.
void AskBoxFrame(QWidget& box);

}  // namespace kestrel::platform::qtview
