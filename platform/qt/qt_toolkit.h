#pragma once
// The window toolkit on Qt Widgets: message boxes, the beep, the busy pointer, a window per form
// (its view made on first show), pop-up menus and the end of the program. Make it after the
// QApplication. A form must be unloaded before it is destroyed, unless the toolkit goes right after
// it (the program's end), whose windows then go without touching their forms.
#include <map>

#include "platform/window_toolkit.h"

class QWidget;

namespace kestrel::platform {

namespace qtview {
class FormView;
}

class QtToolkit : public Toolkit {
 public:
  QtToolkit();
  ~QtToolkit() override;

  // Returns 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No. A box raised while the program
  // ends is still shown, on its own. Only once the event loop has been left (or with no screen)
  // can none be shown: its title and text go to standard error as one line, and the answer is
  // the one Esc would give (or the default button's).
  int MsgBox(const std::string& prompt, int style, const std::string& title) override;
  // Once the program is ending no box is shown and the answer is Cancel's, the empty text.
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
  void Beep() override;
  // 11 shows the hourglass over every window, 0 the normal pointers again; other pointer numbers
  // show their shape. Never more than one override is held.
  void SetMousePointer(int pointer) override;
  int MousePointer() const override { return pointer_; }

  void ShowForm(Form& form, bool modal) override;
  void HideForm(Form& form) override;
  // Deletes the form's view; when no form has a view any more, the running event loops end.
  void DestroyForm(Form& form) override;
  void PopupMenu(Form& form, Menu& menu) override;
  // Queued behind the events already waiting; dropped once the program is ending.
  void Post(std::function<void()> task) override;
  void BringToFront(Form& form) override;
  void BringBackModalWindow(Form& form) override;
  // Qt's What's This mode; the control views answer its clicks with their control's pop-up topic.
  void WhatsThisMode(Form& form) override;

  // Hides every window and leaves the event loop, if one runs.
  void EndProgram() override;
  bool Ending() const override { return ending_; }

  // The window of a form, or null while it has none (for tests and the process services).
  QWidget* WindowOf(const Form& form) const;

 private:
  qtview::FormView* ViewOf(const Form& form) const;
  QWidget* MainWindow() const;
  // Ends the running event loop; with none running there is nothing to leave, and an exit would
  // make every later loop (a box's) return at once.
  void LeaveEventLoop();
  // The window a box goes over: the active window, else the main window while it is shown.
  QWidget* BoxParent() const;
  // Runs a modal box with the arrow pointer while it is open, the program's pointer afterwards.
  template <class F>
  auto WithArrowPointer(F&& runBox);

  std::map<const Form*, qtview::FormView*> views_;
  const Form* mainForm_ = nullptr;  // the first form shown: owner of the others
  int pointer_ = 0;
  bool overrideHeld_ = false;
  bool ending_ = false;
  bool loopLeft_ = false;  // the event loop has been told to end: no box can wait for its answer
};

}  // namespace kestrel::platform
