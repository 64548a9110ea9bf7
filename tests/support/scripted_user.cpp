/*
 * Plays the user's side of the program without a window. Tests queue answers and actions
 * beforehand; when the program calls a toolkit method, it is recorded and the front of the
 * matching queue is used up, with a fallback where the queue is empty. User actions run the other
 * way, calling the controls' and forms' User methods directly. Everything runs synchronously
 * except posted tasks, which wait for RunPosted.
 */
#include "tests/support/scripted_user.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/message_box_roles.h"

namespace kestrel::test {

using namespace kestrel::platform;

namespace {
// A program that keeps asking is caught instead of looping for ever.
constexpr size_t kMaxBoxes = 200;
}  // namespace

// Throws when the root is not listed, so a test cannot carry on with the wrong drive. Focus comes
// before the selection, as with a real click.
void ScriptedUser::PickDrive(DriveListBox& list, const std::string& root) {
  for (int16_t i = 0; i < list.ListCount(); ++i) {
    if (list.RootAt(i) == root) {
      list.UserFocus();
      list.UserSelect(i);
      return;
    }
  }
  throw std::runtime_error("no drive " + root + " in the drive list");
}

void ScriptedUser::SelectFolderEntry(DirListBox& list, int16_t index) {
  list.UserFocus();
  list.UserSelect(index);
}

void ScriptedUser::DoubleClickFolder(DirListBox& list, int16_t index) {
  list.UserFocus();
  list.UserSelect(index);
  list.UserDblClick();
}

void ScriptedUser::SelectFile(FileListBox& list, const std::string& name) {
  for (int32_t i = 0; i < list.ListCount(); ++i) {
    if (list.List(i) == name) {
      list.UserFocus();
      list.UserSelect(i);
      return;
    }
  }
  throw std::runtime_error("no file " + name + " in the file list");
}

void ScriptedUser::DoubleClickFile(FileListBox& list, const std::string& name) {
  SelectFile(list, name);
  list.UserDblClick();
}

bool ScriptedUser::PressKey(Control& control, int16_t key) { return control.UserKeyPress(key); }

bool ScriptedUser::PressKey(Form& form, int16_t key) {
  if (Control* focused = form.ActiveControl()) return focused->UserKeyPress(key);
  // Negated because the form reports whether it took the key, while the caller is told whether the
  // key went through.
  return !form.PressDefaultOrCancel(key);
}

void ScriptedUser::RightClick(Control& control) {
  control.UserMouseDown(2, 0, control.Width() / 2, control.Height() / 2);
  control.UserMouseUp(2, 0, control.Width() / 2, control.Height() / 2);
}

void ScriptedUser::Click(Control& control) {
  if (whatsThisForm) {
    // Cleared before the call, so the mode lasts for one click. That click sends no mouse or click
    // events to the control.
    whatsThisForm = nullptr;
    control.UserWhatsThis();
    return;
  }
  control.UserMouseDown(1, 0, control.Width() / 2, control.Height() / 2);
  control.UserMouseUp(1, 0, control.Width() / 2, control.Height() / 2);
  control.UserClick();
}

void ScriptedUser::Choose(Menu& item) {
  // A disabled item cannot be chosen: the user clicks it and nothing happens.
  if (!item.Enabled()) {
    events.push_back("disabled:" + item.Name());
    return;
  }
  item.UserClick();
}

void ScriptedUser::CloseWindow(Form& form) { form.UserClose(); }

int ScriptedUser::MsgBox(const std::string& prompt, int style, const std::string& title) {
  boxes.push_back(Box{prompt, style, title});
  events.push_back("box:" + title);
  // Checked after recording, so the 201st box is the one that throws and it can still be found in
  // boxes.
  if (boxes.size() > kMaxBoxes) throw std::runtime_error("the program keeps showing boxes: " + prompt);
  const BoxRoles roles = RolesOf(style);
  if (answers_.empty()) return roles.defaultAnswer;
  // Used up even if it proves unsuitable. For instance, the close mark -1 becomes the box's cancel
  // answer; where that is 0 the box has none, so the test is marked as failed. ADD_FAILURE does
  // not stop the program, hence the default answer is still returned.
  const int answer = answers_.front();
  answers_.pop_front();
  if (answer == kCloseBox) {
    if (roles.cancelAnswer == 0) {
      ADD_FAILURE() << "the box of style " << style << " cannot be closed without a button: \"" << prompt << "\"";
      return roles.defaultAnswer;
    }
    return roles.cancelAnswer;
  }
  if (!Offers(roles, answer)) {
    ADD_FAILURE() << "the answer " << answer << " is no button of the box of style " << style << ": \"" << prompt
                  << "\"";
    return roles.defaultAnswer;
  }
  return answer;
}

std::string ScriptedUser::InputBox(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) {
  inputs.push_back(Input{prompt, title, defaultText});
  events.push_back("input:" + title);
  if (inputs.size() > kMaxBoxes) throw std::runtime_error("the program keeps asking: " + prompt);
  if (inputAnswers_.empty()) return defaultText;
  // An empty queued text is a real answer and is returned as such; only an empty queue gives the
  // default.
  std::string answer = std::move(inputAnswers_.front());
  inputAnswers_.pop_front();
  return answer;
}

void ScriptedUser::Beep() {
  ++beeps;
  events.push_back("beep");
}

void ScriptedUser::SetMousePointer(int pointer) {
  pointer_ = pointer;
  pointerChanges.push_back(pointer);
  events.push_back("pointer:" + std::to_string(pointer));
}

void ScriptedUser::ShowForm(Form& form, bool modal) {
  events.push_back(std::string(modal ? "show-modal:" : "show:") + form.Name());
  // As a real window: the first showing after each load lays the form out (its Resize).
  if (laidOut_.insert(&form).second) form.UserResized();
  Expose(form);
  if (!modal) return;
  // The action is found by form name and stays registered, so it serves later showings too. It
  // runs inside this call, so the program's modal Show returns only after the form is closed.
  auto it = whileShown_.find(form.Name());
  if (it == whileShown_.end()) throw std::runtime_error("no action for the modal form " + form.Name());
  it->second(form);
  if (form.Visible() && form.IsLoaded())
    throw std::runtime_error("the modal form " + form.Name() + " is still open after the test's action");
}

void ScriptedUser::HideForm(Form& form) { events.push_back("hide:" + form.Name()); }

void ScriptedUser::DestroyForm(Form& form) {
  events.push_back("destroy:" + form.Name());
  // Forgetting the form makes its next showing lay it out again.
  laidOut_.erase(&form);
}

void ScriptedUser::PopupMenu(Form&, Menu& menu) {
  events.push_back("popup:" + menu.Name());
  if (popups_.empty()) return;  // the user dismisses the menu
  auto action = std::move(popups_.front());
  // Removed before it runs, so a pop-up opened by the action takes the next entry.
  popups_.pop_front();
  action(menu);
}

void ScriptedUser::Post(std::function<void()> task) {
  events.push_back("post");
  posted_.push_back(std::move(task));
}

void ScriptedUser::BringToFront(Form& form) { events.push_back("front:" + form.Name()); }
void ScriptedUser::BringBackModalWindow(Form& form) { events.push_back("modal-front:" + form.Name()); }

int ScriptedUser::RunPosted() {
  int ran = 0;
  // ended is tested before each task: one that ends the program leaves the rest queued.
  while (!posted_.empty() && !ended) {
    // Taken off the queue before it runs, because the task may post others; those join the back
    // and run in this same loop.
    auto task = std::move(posted_.front());
    posted_.pop_front();
    task();
    ++ran;
  }
  return ran;
}

void ScriptedUser::WhatsThisMode(Form& form) {
  events.push_back("whatsthis:" + form.Name());
  whatsThisForm = &form;
}

void ScriptedUser::EndProgram() {
  ended = true;
  events.push_back("end");
}

}  // namespace kestrel::test
