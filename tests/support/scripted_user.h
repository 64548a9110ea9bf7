#pragma once
// The scripted user: the toolkit under test. It answers and records every message box, beep and
// pointer change, runs a test's actions while a modal form is shown, chooses from pop-up menus, and
// performs what a user does through the same model calls the Qt views make.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/browse_lists.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "platform/window_toolkit.h"

namespace kestrel::test {

struct Box {
  std::string prompt;
  int style;
  std::string title;
};

struct Input {
  std::string prompt;
  std::string title;
  std::string defaultText;
};

class ScriptedUser : public platform::Toolkit {
 public:
  // ---- what the program showed ----
  std::vector<Box> boxes;
  std::vector<Input> inputs;  // every input box shown, in order
  int beeps = 0;
  std::vector<int> pointerChanges;  // every SetMousePointer value, in order
  std::vector<std::string> events;  // "box:<title>", "input:<title>", "beep", "pointer:<n>", "show:<form>", "popup:<menu>" ...
  bool ended = false;
  // The form in What's This mode, or null: the next Click goes to the control's UserWhatsThis.
  platform::Form* whatsThisForm = nullptr;

  // The answer to the next box. A box without a queued answer takes its default button, as Enter
  // would (message_box_roles.h); an answer that is not one of the box's buttons fails the test.
  void Answer(int answer) { answers_.push_back(answer); }
  // Leaves the next box by Esc or its close box: it answers its cancel button; a box that has no
  // way out but its buttons fails the test.
  void CloseNextBox() { answers_.push_back(kCloseBox); }
  // What the next input box gives back: typed text and OK, or the empty text (Cancel, or OK on an
  // emptied box). An input box without a queued answer gives its default text, as Enter would.
  void AnswerInput(std::string text) { inputAnswers_.push_back(std::move(text)); }
  // Runs action while the named form is shown modally; the action must close the form.
  void WhileShown(const std::string& formName, std::function<void(platform::Form&)> action) {
    whileShown_[formName] = std::move(action);
  }
  // Chooses from the next pop-up menu: the action gets the menu and may UserClick one of its items.
  void OnPopup(std::function<void(platform::Menu&)> action) { popups_.push_back(std::move(action)); }

  // ---- what the user does ----
  void PickDrive(platform::DriveListBox& list, const std::string& root);
  void SelectFolderEntry(platform::DirListBox& list, int16_t index);
  void DoubleClickFolder(platform::DirListBox& list, int16_t index);
  void SelectFile(platform::FileListBox& list, const std::string& name);
  void DoubleClickFile(platform::FileListBox& list, const std::string& name);
  // A character key in the control; returns whether it went through (neither swallowed by a
  // handler nor taken by the form's default or cancel button, which Enter and Esc press).
  bool PressKey(platform::Control& control, int16_t key);
  // A key in the form: in its focused control, or with none the form's own keys (Enter, Esc).
  bool PressKey(platform::Form& form, int16_t key);
  void RightClick(platform::Control& control);
  // A click; in What's This mode it asks about the control instead and ends the mode.
  void Click(platform::Control& control);
  void Choose(platform::Menu& item);
  void CloseWindow(platform::Form& form);
  // The form's window is exposed again (restored, its workspace back), as when it first shows.
  void Expose(platform::Form& form) { form.UserPaint(); }

  // ---- Toolkit ----
  int MsgBox(const std::string& prompt, int style, const std::string& title) override;
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
  void Beep() override;
  void SetMousePointer(int pointer) override;
  int MousePointer() const override { return pointer_; }
  void ShowForm(platform::Form& form, bool modal) override;
  void HideForm(platform::Form& form) override;
  void DestroyForm(platform::Form& form) override;
  void PopupMenu(platform::Form& form, platform::Menu& menu) override;
  // Posted tasks wait until the test runs them with RunPosted (the event loop's turn).
  void Post(std::function<void()> task) override;
  void BringToFront(platform::Form& form) override;          // records "front:<form>"
  void BringBackModalWindow(platform::Form& form) override;  // records "modal-front:<form>"
  // Runs the posted tasks, those they post included; returns how many ran.
  int RunPosted();
  void WhatsThisMode(platform::Form& form) override;
  void EndProgram() override;
  bool Ending() const override { return ended; }

 private:
  static constexpr int kCloseBox = -1;
  std::deque<int> answers_;
  std::deque<std::string> inputAnswers_;
  std::map<std::string, std::function<void(platform::Form&)>> whileShown_;
  std::deque<std::function<void(platform::Menu&)>> popups_;
  std::deque<std::function<void()>> posted_;
  std::set<const platform::Form*> laidOut_;  // shown since they were last loaded
  int pointer_ = 0;
};

}  // namespace kestrel::test
