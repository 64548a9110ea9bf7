#pragma once
// The scripted user: the toolkit under test. It answers and records every message box, beep and
// pointer change, runs a test's actions while a modal form is shown, chooses from pop-up menus, and
// performs what a user does through the same model calls the Qt views make.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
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

class ScriptedUser : public platform::Toolkit {
 public:
  // ---- what the program showed ----
  std::vector<Box> boxes;
  int beeps = 0;
  std::vector<int> pointerChanges;  // every SetMousePointer value, in order
  std::vector<std::string> events;  // "box:<title>", "beep", "pointer:<n>", "show:<form>", "popup:<menu>" ...
  bool ended = false;

  // The answer to the next box; boxes without a queued answer get OK, or Cancel when they have one.
  void Answer(int answer) { answers_.push_back(answer); }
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
  // A character key in the control; returns whether the control saw it (not swallowed).
  bool PressKey(platform::Control& control, int16_t key);
  void RightClick(platform::Control& control);
  void Click(platform::Control& control);
  void Choose(platform::Menu& item);
  void CloseWindow(platform::Form& form);

  // ---- Toolkit ----
  int MsgBox(const std::string& prompt, int style, const std::string& title) override;
  void Beep() override;
  void SetMousePointer(int pointer) override;
  int MousePointer() const override { return pointer_; }
  void ShowForm(platform::Form& form, bool modal) override;
  void HideForm(platform::Form& form) override;
  void DestroyForm(platform::Form& form) override;
  void PopupMenu(platform::Form& form, platform::Menu& menu) override;
  void EndProgram() override;
  bool Ending() const override { return ended; }

 private:
  std::deque<int> answers_;
  std::map<std::string, std::function<void(platform::Form&)>> whileShown_;
  std::deque<std::function<void(platform::Menu&)>> popups_;
  int pointer_ = 0;
};

}  // namespace kestrel::test
