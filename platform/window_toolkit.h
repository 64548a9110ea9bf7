#pragma once
// The window toolkit's services: message box, beep, mouse pointer, hosting forms and pop-up menus.
// The Qt backend draws; under test the scripted user answers.
#include <functional>
#include <string>

namespace kestrel::platform {

class Form;
class Menu;

// Message box styles and answers, as numbers.
namespace mb {
// Buttons: style & 7.
constexpr int OkOnly = 0;
constexpr int OkCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
// Icons: style & 0x70.
constexpr int IconError = 16;
constexpr int IconQuestion = 32;
constexpr int IconExclamation = 48;
constexpr int IconInformation = 64;
// The default button: the first unless one of these is added.
constexpr int DefaultButton2 = 256;
constexpr int DefaultButton3 = 512;
// The shell's own confirmations (not a style the program's boxes use): Esc and the close box answer
// No, as closing a question means declining it.
constexpr int EscapeAnswersNo = 0x01000000;
// Answers.
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
}  // namespace mb

// Mouse pointers.
namespace pointer {
constexpr int Default = 0;
constexpr int SizeWE = 9;
constexpr int Hourglass = 11;
constexpr int Link = 99;  // the program's own pointer over a link: a pointing hand
}  // namespace pointer

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // An application-modal message box with the buttons, default and cancel button of
  // message_box_roles.h; returns the answer (mb::OK, mb::Cancel, mb::Retry ...).
  virtual int MsgBox(const std::string& prompt, int style, const std::string& title) = 0;
  // An application-modal input box: the prompt, a one-line text box holding defaultText, OK (the
  // default button) and Cancel. Returns the text in the box for OK, the empty text for Cancel.
  virtual std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) = 0;
  virtual void Beep() = 0;
  virtual void SetMousePointer(int pointer) = 0;
  virtual int MousePointer() const = 0;

  // Shows the form, making its view when it has none. A modal show returns when the form has been
  // hidden or unloaded; a modeless one at once.
  virtual void ShowForm(Form& form, bool modal) = 0;
  virtual void HideForm(Form& form) = 0;
  // Destroys the form's view (the form has been unloaded).
  virtual void DestroyForm(Form& form) = 0;
  // Opens menu's items as a pop-up menu at the mouse pointer; returns when it has closed, after the
  // Click of a chosen item has run.
  virtual void PopupMenu(Form& form, Menu& menu) = 0;
  // Puts the form into context-help (What's This) mode: the pointer becomes the context-help
  // pointer, and the next click on one of its controls runs that control's UserWhatsThis instead
  // of its usual action. Esc or a click outside the controls leaves the mode.
  virtual void WhatsThisMode(Form& form) = 0;

  // Runs task later on the user-interface thread, after the events already waiting (posted messages).
  virtual void Post(std::function<void()> task) = 0;
  // Brings the form's window to the front and gives it the keyboard.
  virtual void BringToFront(Form& form) = 0;
  // When a modal window (a message box, a dialog, the About window) is open over the form's window:
  // restores it when minimised, shows it and brings it to the front with the keyboard, so that it
  // can always be answered. Nothing when none is open.
  virtual void BringBackModalWindow(Form& form) = 0;

  // Ends the program at once: its windows go and the event loop is left. A message box raised after
  // this is still shown, on its own.
  virtual void EndProgram() = 0;
  virtual bool Ending() const = 0;
};

}  // namespace kestrel::platform
