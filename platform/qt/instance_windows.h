#pragma once
// What the first copy does to its own windows when a later copy asks: find one by title, bring it to
// the front, press Enter in it.
class QString;
class QWidget;

namespace kestrel::platform {

// The visible top-level window whose title is title; otherwise the first visible one whose title
// begins with it; otherwise a hidden form window whose title is title (a window hidden to the tray
// comes back when the program is started again); null when there is none.
QWidget* FindTopLevelWindow(const QString& title);

// Shows (restoring it when minimised; a form's window through its form), raises and activates it.
void BringToFront(QWidget* window);

// Where a later copy's Enter goes: the open modal window (a dialog, the About window, a box), which
// blocks every other, when there is one; else window (when null: the active window).
QWidget* HandOverTarget(QWidget* window);

// Brings window to the front, then the open modal window above it when there is one, so that the
// window that ends up active is the one a key press reaches.
void ActivateForHandOver(QWidget* window);

// Posts an Enter press and its release to the window's focused control (the window itself when no
// control has the focus). They are dispatched by the event loop, after the events already waiting.
void PostEnter(QWidget* window);

}  // namespace kestrel::platform
